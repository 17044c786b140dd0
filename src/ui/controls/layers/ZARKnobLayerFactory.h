#pragma once

#include "ui/controls/layers/ZARKnobLayerGroupBase.h"

#include <memory>

class ZARParameterKnob;

// The layer group of a knob type with its layers and their construction values: rotary types 0..5,
// slider types 6..13; every other value gives the small macro knob.
std::unique_ptr<ZARKnobLayerGroupBase> makeKnobLayerGroup (ZARParameterKnob& knob, int knobType);
