/*
 * Pairs the shared macro drawing with the small row, which has no crescents.
 */
#pragma once

#include "ui/controls/layers/ZARRotaryMacroKnob.h"

class ZARRotaryMacroSmallKnob : public ZARRotaryMacroKnob
{
public:
    ZARRotaryMacroSmallKnob (ZARParameterKnob& knob, juce::Point<float> faceCentre, float faceDiameter)
        : ZARRotaryMacroKnob (knob, faceCentre, faceDiameter, smallRow) {}
};
