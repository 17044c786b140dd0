#pragma once

#include "ui/controls/layers/ZARRotarySteelMiniKnob.h"

// Builds its own geometry: the factory hands it nothing.
class ZARRotaryDarkSteelMiniKnob : public ZARRotarySteelMiniKnob
{
public:
    explicit ZARRotaryDarkSteelMiniKnob (ZARParameterKnob& knob)
        : ZARRotarySteelMiniKnob (knob, { 23.0f, 23.0f }, 30.0f, 0xff434c5a, 0xff282c33) {}
};
