#pragma once

#include "ui/controls/layers/ZARKnobLayerGroupBase.h"

#include <memory>

class ZARParameterKnob;

// The layer group of a knob type with its layers and their construction values. Rotary types 0..5 are
// built here; every other value gives the small macro knob for now.
std::unique_ptr<ZARKnobLayerGroupBase> makeKnobLayerGroup (ZARParameterKnob& knob, int knobType);
