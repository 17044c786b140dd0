#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARProcessorAccess.h"
#include "ui/kit/ZARComponentShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Base of the editor's own components: bus listener, service access, an owned shadow companion,
// dimming while disabled and an opt-in per-frame callback throttled to the user's frame rate.
// Message thread only.
class ZARComponent : public juce::Component,
                     public ZARMessageListener,
                     public ZARProcessorAccess
{
public:
    using FrameClock = std::function<double()>;

    explicit ZARComponent (ZARProcessorInterface* processorInterface);
    ~ZARComponent() override;

    // Switches the vertical-blank attachment on or off; the time of the last frame survives switching.
    void setCallVBlankCallback (bool shouldCall);
    bool isVBlankCallbackEnabled() const noexcept { return vblankCallbackEnabled; }
    const juce::VBlankAttachment* getVBlankAttachment() const noexcept { return vblankAttachment.get(); }

    // The attachment's callback: delivers onVBlankFrame at most once per frame interval. Public so that
    // frames can be driven without a display.
    void handleVBlank();
    // Milliseconds on a monotonic clock; the high-resolution counter unless replaced.
    void setFrameClock (FrameClock clock);

    // juce::Component::isShowing for per-frame callers. isShowing asks the window system whether the window
    // is minimised, a server round trip per call, and every control asks each frame: here the window
    // system is asked at most ten times a second.
    static bool isShowingOnScreen (const juce::Component& component);

    // Position and size in the enclosing editor's unscaled coordinates; empty outside an editor.
    juce::Rectangle<float> getBoundsInEditor() const;

    void enablementChanged() override;

    // The owner of a component may choose how its shadow looks.
    ZARComponentShadow& getComponentShadow() noexcept { return *shadow; }

    // Per-frame work of subclasses, for example a repaint when a shown value changed.
    virtual void onVBlankFrame() {}

protected:
    std::unique_ptr<ZARComponentShadow> shadow;

private:
    std::unique_ptr<juce::VBlankAttachment> vblankAttachment;
    bool vblankCallbackEnabled = false;
    double lastFrameMs = 0.0;
    FrameClock frameClock;

    JUCE_DECLARE_NON_COPYABLE (ZARComponent)
};
