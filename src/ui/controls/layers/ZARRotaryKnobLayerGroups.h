#pragma once

#include "ui/controls/layers/ZARRotaryKnobLayerGroup.h"

// The six rotary groups: each is its row of answers, taken by the container's layout.
namespace ZARRotaryKnobAnswers
{
// clang-format off
//                                                    total          control             first accessory   second accessory  label width
inline const ZARRotaryKnobLayerGroup::Answers macroSmall     { { 0, 0, 144, 108 }, { 20, 0, 104, 90 },  { 14, 22, 15, 15 }, { 14, 38, 15, 15 }, 0.8f };
inline const ZARRotaryKnobLayerGroup::Answers macroLarge     { { 0, 0, 218, 152 }, { 30, 0, 158, 134 }, { 24, 24, 24, 24 }, { 24, 52, 24, 24 }, 0.8f };
inline const ZARRotaryKnobLayerGroup::Answers macroMini      { { 0, 0, 80, 85 },   { 17, 26, 46, 46 },  { 9, 15, 15, 15 },  { 56, 15, 15, 15 }, 0.85f };
inline const ZARRotaryKnobLayerGroup::Answers gear           { { 0, 0, 110, 89 },  { 0, 0, 110, 72 },   { 7, 13, 15, 15 },  { 7, 28, 15, 15 },  0.8f };
inline const ZARRotaryKnobLayerGroup::Answers lightSteelMini { { 0, 0, 88, 66 },   { 21, 7, 46, 46 },   { 6, 8, 15, 15 },   { 6, 23, 15, 15 },  0.85f };
inline const ZARRotaryKnobLayerGroup::Answers darkSteelMini  { { 0, 0, 88, 66 },   { 21, 7, 46, 46 },   { 6, 8, 15, 15 },   { 6, 23, 15, 15 },  0.85f };
// clang-format on
} // namespace ZARRotaryKnobAnswers

// One group class per row, so that each knob type has its own type.
template <const ZARRotaryKnobLayerGroup::Answers& row>
class ZARRotaryKnobLayerGroupOf : public ZARRotaryKnobLayerGroup
{
public:
    ZARRotaryKnobLayerGroupOf (std::unique_ptr<juce::Component> face, std::unique_ptr<ZARRotaryModulationRings> rings)
        : ZARRotaryKnobLayerGroup (row, std::move (face), std::move (rings)) {}
};

using ZARRotaryMacroSmallKnobLayerGroup = ZARRotaryKnobLayerGroupOf<ZARRotaryKnobAnswers::macroSmall>;
using ZARRotaryMacroLargeKnobLayerGroup = ZARRotaryKnobLayerGroupOf<ZARRotaryKnobAnswers::macroLarge>;
using ZARRotaryMacroMiniKnobLayerGroup = ZARRotaryKnobLayerGroupOf<ZARRotaryKnobAnswers::macroMini>;
using ZARRotaryGearKnobLayerGroup = ZARRotaryKnobLayerGroupOf<ZARRotaryKnobAnswers::gear>;
using ZARRotaryLightSteelMiniKnobLayerGroup = ZARRotaryKnobLayerGroupOf<ZARRotaryKnobAnswers::lightSteelMini>;
using ZARRotaryDarkSteelMiniKnobLayerGroup = ZARRotaryKnobLayerGroupOf<ZARRotaryKnobAnswers::darkSteelMini>;
