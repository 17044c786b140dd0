#pragma once

#include "ui/controls/layers/ZARKnobLayerGroupBase.h"

#include <memory>

class ZARParameterKnob;

// The group of a slider type (6..13) with its layers and their construction values; null for any
// other type.
std::unique_ptr<ZARKnobLayerGroupBase> makeSliderLayerGroup (ZARParameterKnob& knob, int knobType);
