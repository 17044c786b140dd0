/*
 * Pairs the shared macro drawing with the large row of sizes and shadows.
 */
#pragma once

#include "ui/controls/layers/ZARRotaryMacroKnob.h"

class ZARRotaryMacroLargeKnob : public ZARRotaryMacroKnob
{
public:
    ZARRotaryMacroLargeKnob (ZARParameterKnob& knob, juce::Point<float> faceCentre, float faceDiameter)
        : ZARRotaryMacroKnob (knob, faceCentre, faceDiameter, largeRow) {}
};
