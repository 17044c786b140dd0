/*
 * Keeps one constant layout row per kind of slider and binds each row to its own class at compile
 * time, so that a group can be constructed from its layers alone. A new kind needs a row, an alias
 * and a case in the factory that builds the groups.
 */
#pragma once

#include "ui/controls/layers/ZARSliderLayerGroup.h"

// The eight slider groups: each is its row of answers, taken by the container's layout. Entries the
// Part gives relative to the total bounds T are worked out here (T.w − 19, T.h − 14, T.y + T.h / 2 − 7 …).
namespace ZARSliderAnswers
{
// Sums of JUCE justification flags: 4 (horizontally centred) + 16 (bottom) = 20, 32 (vertically
// centred) + 1 (left) = 33, and 32 + 4 = 36.
constexpr int centredBottom = 20, centredLeft = 33, centred = 36;

// clang-format off
//                                                      drag  total              control              first accessory       second accessory      label  top  tiny   justification  align  caching
inline const ZARSliderLayerGroup::Answers horizontalSmall    { 0, { 0, 0, 115, 46 },  { 0, 4, 115, 20 },  { 4, 24, 15, 15 },   { 96, 24, 15, 15 },   0.7f,  20,  false, centredBottom, 0,     true };
inline const ZARSliderLayerGroup::Answers verticalSmall      { 1, { 0, 0, 34, 92 },   { 0, 6, 34, 72 },   { 1, 8, 12, 12 },    { 1, 20, 12, 12 },    0.9f,  0,   false, centredBottom, 0,     true };
// The two accessories touch, the second starting at 1 + 12 = 13. The control takes 44 of the 64
// pixels in height and leaves 20 below it.
inline const ZARSliderLayerGroup::Answers verticalMini       { 1, { 0, 0, 40, 64 },   { 0, 0, 40, 44 },   { 1, 1, 12, 12 },    { 1, 13, 12, 12 },    1.0f,  0,   false, centredBottom, 0,     true };
inline const ZARSliderLayerGroup::Answers horizontalLarge    { 0, { 0, 0, 189, 48 },  { 0, 4, 189, 26 },  { 6, 31, 15, 15 },   { 24, 31, 15, 15 },   0.5f,  31,  false, centredBottom, 0,     true };
// The control is 156 wide, which leaves 2 pixels on each side of the 152 pixel travel. The label
// top of 224 lies beyond the total height, 30 here and 176 in the next row. Caching is off in both
// rows, whose meters change from frame to frame.
inline const ZARSliderLayerGroup::Answers horizontalMeter    { 0, { 0, 0, 180, 30 },  { 19, 0, 156, 30 }, { 1, 1, 15, 15 },    { 1, 16, 15, 15 },    1.0f,  224, false, centredBottom, 0,     false };
inline const ZARSliderLayerGroup::Answers verticalMeter      { 1, { 0, 0, 40, 176 },  { 5, 0, 30, 156 },  { 0, 161, 15, 15 },  { 21, 160, 17, 17 },  1.0f,  224, false, centredBottom, 0,     false };
// The accessories are centred by T.y + T.h / 2 - 7 = 0 + 11 - 7 = 4. The control fills the rest of
// the width, 37 + 93 = 130.
inline const ZARSliderLayerGroup::Answers horizontalTiny     { 0, { 0, 0, 130, 22 },  { 37, 0, 93, 10 },  { 16, 4, 15, 15 },   { 0, 4, 15, 15 },     0.7f,  10,  true,  centred,       1,     true };
// The control is wider than the travel: 26 + 187 + 26 = 239, so 26 pixels stay free at each end.
inline const ZARSliderLayerGroup::Answers horizontalDryWet   { 0, { 0, 0, 317, 20 },  { 38, 0, 239, 20 }, { 17, 3, 15, 15 },   { 0, 3, 15, 15 },     0.8f,  0,   false, centredLeft,   0,     true };
// clang-format on
} // namespace ZARSliderAnswers

// The row is a reference template argument, so it must be an object with static storage, as the
// constants above are. That also keeps the reference held by the base class valid.
template <const ZARSliderLayerGroup::Answers& row>
class ZARSliderLayerGroupOf : public ZARSliderLayerGroup
{
public:
    ZARSliderLayerGroupOf (std::unique_ptr<ZARSliderLayer> track, std::unique_ptr<ZARSliderLayer> thumb,
                           std::unique_ptr<ZARSliderModulationLines> lines, std::unique_ptr<ZARSliderModulationLines> secondLines = {})
        : ZARSliderLayerGroup (row, std::move (track), std::move (thumb), std::move (lines), std::move (secondLines)) {}
};

using ZARSliderHorizontalSmallLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::horizontalSmall>;
using ZARSliderVerticalSmallLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::verticalSmall>;
using ZARSliderVerticalMiniLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::verticalMini>;
using ZARSliderHorizontalLargeLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::horizontalLarge>;
using ZARSliderHorizontalMeterLargeLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::horizontalMeter>;
using ZARSliderVerticalMeterLargeLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::verticalMeter>;
using ZARSliderHorizontalTinyLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::horizontalTiny>;
using ZARSliderHorizontalDryWetLayerGroup = ZARSliderLayerGroupOf<ZARSliderAnswers::horizontalDryWet>;
