#pragma once

#include "ui/controls/layers/ZARRotaryKnobFaceBase.h"

// The macro faces, small and large: one drawing with the sizes and shadows of a table row.
class ZARRotaryMacroKnob : public ZARRotaryKnobFaceBase
{
public:
    struct Row
    {
        juce::uint32 outerTop;
        float d2, d3;       // diameters of the dark ring and of the inset disc
        bool arcHighlights; // crescents at radius a/b; otherwise the inset disc nudged by half a pixel
        float arcA, arcB;
        float conicClip;
        int conicSquare;
        float pointerOuter, pointerInner, pointerThickness;
        int rim2X, rim2Y, rim2Radius;
    };
    static const Row smallRow, largeRow;

    ZARRotaryMacroKnob (ZARParameterKnob& knob, juce::Point<float> centre, float diameter, const Row& row);

    void paint (juce::Graphics& g) override;

    ZARLayeredShadow rimShadow1, rimShadow2, innerShadow;

private:
    void fillInsetGradient (juce::Graphics& g, const juce::Path& shape) const;

    const Row& row;
};
