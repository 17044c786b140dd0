#pragma once

#include "ui/controls/ZARParameterControlBase.h"
#include "ui/controls/ZARValueTreeControlBase.h"
#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARLabel.h"

#include <functional>
#include <memory>

class ZARModulationContainer;

// A value shown as large text that behaves like a slider: dragging up or down changes it, a click turns
// the text into an edit field, a double click returns a parameter to its default, a right click opens the
// parameter menu (or the lock menu of a property). The text is the slider's own drawing, made by the
// nested look-and-feel. Message thread only.
class ZARValueReadoutSlider : public ZARComponent,
                              public juce::Label::Listener,
                              public juce::Slider::Listener,
                              public ZARParameterControlBase,
                              public ZARValueTreeControlBase
{
public:
    // Draws the slider's value as text in place of a rotary face.
    class ZARLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        ZARLookAndFeel();
        ~ZARLookAndFeel() override;

        // The position and angle arguments are ignored.
        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

        juce::Font font;
        juce::Colour textColour { 0xffe4e4eb };     // drawn
        juce::Colour baseTextColour { 0xffe4e4eb }; // returned to after hover
        ZARValueReadoutSlider* owner = nullptr;
        juce::Justification justification { juce::Justification::centred };
        std::function<juce::String (float value, bool withUnit)> valueToText;
        std::function<float (const juce::String& text)> textToValue;
        bool marksLockedValues = true;
    };

    explicit ZARValueReadoutSlider (ZARProcessorInterface* processorInterface);
    ~ZARValueReadoutSlider() override;

    // The owner's lock: the session lock of the bound property, else of the bound parameter.
    bool isValueLocked();

    juce::Slider& getSlider() noexcept { return slider; }
    ZARLabel& getEditLabel() noexcept { return editLabel; }
    ZARLookAndFeel& getReadoutLookAndFeel() noexcept { return lookAndFeel; }
    // Over the whole readout, and a child of it only while the bound parameter is modulatable.
    ZARModulationContainer& getModulationContainer() noexcept { return *modulationContainer; }
    // Whether a modulator dropped on the readout also opens the modulation matrix on its parameter.
    void setOpensMatrixOnDrop (bool shouldOpen);

    void resized() override;
    void paint (juce::Graphics&) override {}

    // Also called for the events of every child.
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;
    void handleParameterAttached() override;
    void handleMappingSkipModelChanged() override;
    void handleLockStateChanged() override;
    void handlePropertyChanged (const juce::Identifier& changedProperty) override;

private:
    bool isPropertyBound() const { return ! getBoundProperty().isNull(); }
    // Writes of the slider's value go to the property when one is bound, else to the parameter.
    bool writesParameter() const { return ! isPropertyBound() && isAttached(); }
    // The tree a property lock is kept under: the binding's first, 0 without one.
    int lockTreeId() const { return getTreeIds().isEmpty() ? 0 : getTreeIds().getFirst(); }
    juce::String valueText();
    void openEditor();
    void closeEditor();
    void showPropertyLockMenu();
    void handleLockMenuResult (int chosenItemId);

    ZARLabel editLabel;
    juce::Slider slider;
    ZARLookAndFeel lookAndFeel;
    std::unique_ptr<ZARModulationContainer> modulationContainer;
    // A drag brackets its writes in one gesture; any other write is a gesture of its own.
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (ZARValueReadoutSlider)
};
