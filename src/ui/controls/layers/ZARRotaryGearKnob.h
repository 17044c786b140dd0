#pragma once

#include "ui/controls/layers/ZARRotaryKnobFaceBase.h"

// A notched gear on a 42-pixel disc: the gear outline turns with the pointer, both textures with 1 − p.
class ZARRotaryGearKnob : public ZARRotaryKnobFaceBase
{
public:
    ZARRotaryGearKnob (ZARParameterKnob& knob, juce::Point<float> centre, juce::Path gearOutline);

    // The embedded gear's outline fitted to the 32 x 32 square centred on centre; empty when the asset fails to parse.
    static juce::Path makeGearOutline (juce::Point<float> centre);

    void paint (juce::Graphics& g) override;

    static constexpr float gearDiameter = 42.0f;

    const juce::Path gearOutline;
    ZARLayeredShadow rimShadow, gearShadow;
};
