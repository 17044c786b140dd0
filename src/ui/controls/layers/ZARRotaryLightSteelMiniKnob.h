/*
 * Passes the given centre and diameter on to the steel mini face, adding its own pair of colours.
 */
#pragma once

#include "ui/controls/layers/ZARRotarySteelMiniKnob.h"

class ZARRotaryLightSteelMiniKnob : public ZARRotarySteelMiniKnob
{
public:
    ZARRotaryLightSteelMiniKnob (ZARParameterKnob& knob, juce::Point<float> faceCentre, float faceDiameter)
        : ZARRotarySteelMiniKnob (knob, faceCentre, faceDiameter, 0xff4e5766, 0xffa3aec2) {}
};
