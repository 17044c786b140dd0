#pragma once

#include "ui/controls/layers/ZARRotaryKnobFaceBase.h"

// The small steel face; its light and dark kinds differ only in the two colours of the brushed insert.
class ZARRotarySteelMiniKnob : public ZARRotaryKnobFaceBase
{
public:
    ZARRotarySteelMiniKnob (ZARParameterKnob& knob, juce::Point<float> centre, float diameter,
                            juce::uint32 conicEdge, juce::uint32 conicMiddle);

    void paint (juce::Graphics& g) override;

    ZARLayeredShadow rimShadow1, rimShadow2, innerShadow;

private:
    const juce::uint32 conicEdge;   // at 0, 0.5 and 1
    const juce::uint32 conicMiddle; // at 0.25 and 0.75
};
