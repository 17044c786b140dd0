#pragma once

#include "ui/kit/ZARComponent.h"

#include <memory>

class ZARButton;
class ZARKnobContainer;
class ZAREffectMorphingLFODisplay;

// The modulation column on the left of the flanger panel: the LFO scope, its five knobs and four
// switches. The flanger view binds them; the panel lays them out and, while modulation is bypassed,
// disables everything but the bypass switch and veils the column. Message thread only.
class ZARCoreEffectLfoPanel : public ZARComponent
{
public:
    explicit ZARCoreEffectLfoPanel (ZARProcessorInterface* processorInterface);
    ~ZARCoreEffectLfoPanel() override;

    // Derives the bypassed state from the bypass switch, which may have changed under it (a preset load).
    void refreshBypassState();
    bool isBypassed() const;

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void messageReceived (const ZARMessage* message) override;

    ZAREffectMorphingLFODisplay& getLfoDisplay() noexcept { return *lfoDisplay; }
    ZARKnobContainer& getDepthKnob() noexcept { return *depthKnob; }
    ZARKnobContainer& getRateKnob() noexcept { return *rateKnob; }
    ZARKnobContainer& getShapeKnob() noexcept { return *shapeKnob; }
    ZARKnobContainer& getRandomizeKnob() noexcept { return *randomizeKnob; }
    ZARKnobContainer& getOffsetKnob() noexcept { return *offsetKnob; }
    ZARButton& getBypassButton() noexcept { return *bypassButton; }
    ZARButton& getSyncButton() noexcept { return *syncButton; }
    ZARButton& getSnapButton() noexcept { return *snapButton; }
    ZARButton& getStereoRandomizeButton() noexcept { return *stereoRandomizeButton; }

    // The veil over everything below the top row, bottom corners rounded.
    static constexpr juce::uint32 veilColour = 0x401c1f24;
    static juce::Rectangle<int> getVeilBounds() noexcept { return { 1, 24, 176, 332 }; }

private:
    std::unique_ptr<ZAREffectMorphingLFODisplay> lfoDisplay;
    std::unique_ptr<ZARKnobContainer> depthKnob;
    std::unique_ptr<ZARKnobContainer> rateKnob;
    std::unique_ptr<ZARKnobContainer> shapeKnob;
    std::unique_ptr<ZARKnobContainer> randomizeKnob;
    std::unique_ptr<ZARKnobContainer> offsetKnob;
    std::unique_ptr<ZARButton> bypassButton;
    std::unique_ptr<ZARButton> syncButton;
    std::unique_ptr<ZARButton> snapButton;
    std::unique_ptr<ZARButton> stereoRandomizeButton;

    JUCE_DECLARE_NON_COPYABLE (ZARCoreEffectLfoPanel)
};
