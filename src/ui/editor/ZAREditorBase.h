#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARProcessorAccess.h"
#include "ui/editor/ZARSharedLookAndFeel.h"
#include "ui/kit/ZAREditorBaseInterface.h"
#include "ui/kit/ZARTooltipWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <array>

// Base of the plug-in's editor window: the look-and-feel shared by all open editors, the tooltip window,
// the optional OpenGL context, and the UI scale, which persists machine-wide as the ratio of the
// window's width to the base width, so every editor opens at the last size. Message thread only.
class ZAREditorBase : public juce::AudioProcessorEditor,
                      public juce::DragAndDropContainer,
                      public ZARMessageListener,
                      public ZARProcessorAccess,
                      public ZAREditorBaseInterface
{
public:
    ~ZAREditorBase() override;

    // The stored factor; when none is stored (or the stored one is not a finite number above 0), the
    // step nearest 1.0 that fits the display is stored first.
    double getScaleFactor() override;
    // The step nearest the request whose window fits 99 % of the display's work area across and 95 %
    // down; the smallest step when none fits.
    double getNearestFittingScaleFactor (double requested);

    void messageReceived (const ZARMessage* message) override;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

    ZARTooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
    const juce::DropShadower& getTooltipShadow() const noexcept { return tooltipShadow; }

    static constexpr std::array<double, 11> scaleSteps { 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0 };

    // A size times a factor to whole pixels, exact halves up.
    static int toNearestPixel (double value);

protected:
    ZAREditorBase (juce::AudioProcessor& audioProcessor, ZARProcessorInterface* processorInterface);

    // Called once at the end of the subclass's constructor, after its root component is in place.
    void initialiseSize (int width, int height);
    // Stores the window's width as a multiple of the base width; nothing before the base size is known.
    void storeScaleFactorOfWidth();

    int baseWidth = 0, baseHeight = 0;

private:
    // The instance's services (the framework's base already names its processor "processor").
    ZARProcessorInterface* services() const noexcept { return getProcessorInterface(); }
    void _updateTooltipState();
    void _updateOpenGLAttachment();
    void _setSizeForScale (double scale);
    void _takeScreenshot();
    const juce::Displays::Display* _findDisplay (juce::Rectangle<int> screenBounds) const;
    juce::Rectangle<int> _getBoundsOnScreen() const;
    bool _fits (const juce::Displays::Display& display, int width, int height) const;

    ZARSharedLookAndFeel lookAndFeel;
    ZARTooltipWindow tooltipWindow;
    juce::DropShadower tooltipShadow;
    juce::OpenGLContext openGLContext;

    JUCE_DECLARE_NON_COPYABLE (ZAREditorBase)
};
