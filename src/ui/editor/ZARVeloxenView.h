#pragma once

#include "ui/controls/ZARScaleControlsComponentBase.h"
#include "ui/editor/ZAREffectPanelBase.h"

#include <functional>
#include <memory>

class ZARButton;
class ZARCoreEffectLfoPanel;
class ZARDropdown;
class ZARKnobContainer;
class ZARValueReadoutSlider;
class ZARVeloxenDisplay;
class ZARVeloxenKeyboard;
class ZARVeloxenNode;

// The flanger's panel: on the base's plate, preset bar and bottom row, the voice display, the scale
// keyboard, the LFO column and every control of the effect, bound to the effect node's parameters and
// switch properties. Keeps the keyboard in step with the scale and shows, hides, enables and disables
// controls by scale mode, scale type and number of voices. Message thread only.
class ZARVeloxenView : public ZAREffectPanelBase
{
public:
    class ScaleControls;

    explicit ZARVeloxenView (ZARProcessorInterface* processorInterface, ZAREffectPanelType type = ZAREffectPanelType::effect);
    ~ZARVeloxenView() override;

    void attachToNode() override;
    juce::String getSubPresetFolderName() override { return "Veloxen"; }
    void updateControlStates() override;

    void messageReceived (const ZARMessage* message) override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

    // Null until the view is bound.
    ZARVeloxenNode* getNode() const noexcept { return node; }

    ZARVeloxenDisplay& getVoiceDisplay() noexcept { return *voiceDisplay; }
    ZARVeloxenKeyboard& getKeyboard() noexcept { return *keyboard; }
    ZARCoreEffectLfoPanel& getLfoPanel() noexcept { return *lfoPanel; }
    ZARValueReadoutSlider& getVoicesReadout() noexcept { return *voicesReadout; }
    ZARDropdown& getVoicingSelector() noexcept { return *voicingSelector; }
    ScaleControls& getScaleControls() noexcept { return *scaleControls; }
    ZARDropdown& getStyleSelector() noexcept { return *styleSelector; }
    ZARKnobContainer& getSpanKnob() noexcept { return *spanKnob; }
    ZARKnobContainer& getFrequencyKnob() noexcept { return *frequencyKnob; }
    ZARKnobContainer& getPitchKnob() noexcept { return *pitchKnob; }
    ZARButton& getTuneButton() noexcept { return *tuneButton; }
    ZARKnobContainer& getStereoKnob() noexcept { return *stereoKnob; }
    ZARKnobContainer& getFeedbackKnob() noexcept { return *feedbackKnob; }
    ZARKnobContainer& getDampingKnob() noexcept { return *dampingKnob; }
    ZARKnobContainer& getNoteRateKnob() noexcept { return *noteRateKnob; }
    ZARButton& getScaleModeButton() noexcept { return *scaleModeButton; }

    // Where the fixed-size children sit, in the panel's coordinates.
    static juce::Rectangle<int> getLfoPanelBounds() noexcept { return { 10, 35, 177, 356 }; }
    static juce::Rectangle<int> getVoiceDisplayBounds() noexcept { return { 196, 36, 457, 140 }; }
    static juce::Rectangle<int> getKeyboardBounds() noexcept { return { 196, 175, 457, 19 }; }
    static juce::Rectangle<int> getVoicesReadoutBounds() noexcept { return { 654, 48, 81, 42 }; }
    static juce::Rectangle<int> getStyleSelectorBounds() noexcept { return { 654, 153, 81, 23 }; }
    static juce::Rectangle<int> getScaleModeButtonBounds() noexcept { return { 560, 203, 24, 24 }; }
    static juce::Rectangle<int> getScaleControlsBounds() noexcept { return { 560, 227, 112, 88 }; }
    static juce::Rectangle<int> getVoicingSelectorBounds() noexcept { return { 673, 269, 62, 20 }; }
    // The dimmed scale area while scale mode is off, bottom corners rounded.
    static juce::Rectangle<int> getScaleVeilBounds() noexcept { return { 560, 227, 176, 163 }; }

    static constexpr juce::uint32 scaleVeilColour = 0x401c1f24;
    static constexpr juce::uint32 voicingLabelColour = 0xffa6aec0;
    static constexpr juce::uint32 voicingOffColour = 0xffe4e4eb;
    static constexpr juce::uint8 dimmedTextAlpha = 0xbf;

private:
    // Pushes the scale settings into the keyboard; nothing before the view has its node.
    void _updateKeyboard();
    bool _isScaleModeBypassed() const;
    int _readNodeInt (const juce::Identifier& property) const;
    int _numberOfVoices() const;

    ZARVeloxenNode* node = nullptr;
    std::unique_ptr<ZARVeloxenDisplay> voiceDisplay;
    std::unique_ptr<ZARVeloxenKeyboard> keyboard;
    std::unique_ptr<ZARCoreEffectLfoPanel> lfoPanel;
    std::unique_ptr<ZARValueReadoutSlider> voicesReadout;
    std::unique_ptr<ZARKnobContainer> spanKnob;
    std::unique_ptr<ZARDropdown> voicingSelector;
    std::unique_ptr<ScaleControls> scaleControls;
    std::unique_ptr<ZARKnobContainer> frequencyKnob;
    std::unique_ptr<ZARKnobContainer> pitchKnob;
    std::unique_ptr<ZARButton> tuneButton;
    std::unique_ptr<ZARKnobContainer> stereoKnob;
    std::unique_ptr<ZARKnobContainer> feedbackKnob;
    std::unique_ptr<ZARDropdown> styleSelector;
    std::unique_ptr<ZARKnobContainer> dampingKnob;
    std::unique_ptr<ZARKnobContainer> noteRateKnob;
    std::unique_ptr<ZARButton> scaleModeButton;

    // Hears every change of the number of voices, also those the readout takes from its parameter
    // without notifying (host automation, loads).
    struct ValueFollower : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { onChange(); }
        std::function<void()> onChange;
    };
    ValueFollower voicesFollower;
    juce::Value voicesValue;

    JUCE_DECLARE_NON_COPYABLE (ZARVeloxenView)
};

// The view's scale picker: lays out its three widgets and applies the picker's changes to the node.
class ZARVeloxenView::ScaleControls : public ZARScaleControlsComponentBase
{
public:
    using ZARScaleControlsComponentBase::ZARScaleControlsComponentBase;

    void resized() override;
    void scaleTypeChanged (int scaleType) override;
    void rootNoteChanged() override;
    // Locks or unlocks what the node names as scale settings, so that loads keep them.
    void scaleLockChanged (bool locked) override;
    // A load can change the scale type under the picker; the voicing choice must follow it.
    void handlePropertyChanged (const juce::Identifier& changedProperty) override;

    ZARVeloxenView* owner = nullptr; // set right after construction
};
