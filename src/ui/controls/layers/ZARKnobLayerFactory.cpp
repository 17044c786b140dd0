/*
 * Turns a knob type number into a finished layer group. The slider factory is asked first; when it
 * returns nothing, a table picks the function that builds a face, the modulation rings with their
 * fixed geometry and the group that owns both. Face and rings get their centres separately, so the
 * two must be changed together or the rings no longer surround the face.
 */
#include "ui/controls/layers/ZARKnobLayerFactory.h"

#include "ui/controls/layers/ZARRotaryDarkSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryGearKnob.h"
#include "ui/controls/layers/ZARRotaryKnobLayerGroups.h"
#include "ui/controls/layers/ZARRotaryLightSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryMacroLargeKnob.h"
#include "ui/controls/layers/ZARRotaryMacroSmallKnob.h"
#include "ui/controls/layers/ZARSliderLayerFactory.h"

#include <functional>
#include <map>

namespace
{
using Rings = ZARRotaryModulationRings::Geometry;
using Factory = std::function<std::unique_ptr<ZARKnobLayerGroupBase> (ZARParameterKnob&)>;

// clang-format off
//                                   centre      ring width  gap   value arc width  knob diameter  value arc radius
const Rings macroSmallRings     { { 52, 53 },    3.0f,       1.0f, 2.0f,            60.0f,         36.0f };
// The value tick runs from half the knob diameter to the outer edge of the value arc, here from 46
// to 54.5 + 1.5 = 56.
const Rings macroLargeRings     { { 79, 78 },    5.0f,       1.0f, 3.0f,            92.0f,         54.5f };
// Shared by types 2, 4 and 5. Their faces are 30 wide, so the tick starts at radius 16, one pixel
// outside the face.
const Rings steelMiniRings      { { 23, 23 },    2.5f,       0.0f, 1.5f,            32.0f,         20.0f };
const Rings gearRings           { { 55, 42 },    3.0f,       1.0f, 2.0f,            42.0f,         27.0f };
// clang-format on

template <typename Group>
std::unique_ptr<ZARKnobLayerGroupBase> build (ZARParameterKnob& knob, std::unique_ptr<juce::Component> face, const Rings& rings)
{
    // Both layers keep a pointer to the knob, so the knob must outlive the group.
    return std::make_unique<Group> (std::move (face), std::make_unique<ZARRotaryModulationRings> (knob, rings));
}

const std::map<int, Factory>& factories()
{
    // Built on the first call and then reused; the lambdas capture nothing, so one table serves
    // all knobs.
    static const std::map<int, Factory> table {
        { 0, [] (auto& k)
          { return build<ZARRotaryMacroSmallKnobLayerGroup> (k, std::make_unique<ZARRotaryMacroSmallKnob> (k, juce::Point<float> (52, 53), 60.0f), macroSmallRings); } },
        { 1, [] (auto& k)
          { return build<ZARRotaryMacroLargeKnobLayerGroup> (k, std::make_unique<ZARRotaryMacroLargeKnob> (k, juce::Point<float> (79, 78), 92.0f), macroLargeRings); } },
        { 2, [] (auto& k)
          { return build<ZARRotaryMacroMiniKnobLayerGroup> (k, std::make_unique<ZARRotaryDarkSteelMiniKnob> (k), steelMiniRings); } },
        { 3, [] (auto& k)
          { return build<ZARRotaryGearKnobLayerGroup> (k, std::make_unique<ZARRotaryGearKnob> (k, juce::Point<float> (55, 42), ZARRotaryGearKnob::makeGearOutline ({ 55, 42 })), gearRings); } },
        { 4, [] (auto& k)
          { return build<ZARRotaryLightSteelMiniKnobLayerGroup> (k, std::make_unique<ZARRotaryLightSteelMiniKnob> (k, juce::Point<float> (23, 23), 30.0f), steelMiniRings); } },
        { 5, [] (auto& k)
          { return build<ZARRotaryDarkSteelMiniKnobLayerGroup> (k, std::make_unique<ZARRotaryDarkSteelMiniKnob> (k), steelMiniRings); } },
    };
    return table;
}
} // namespace

std::unique_ptr<ZARKnobLayerGroupBase> makeKnobLayerGroup (ZARParameterKnob& knob, int knobType)
{
    // Must come before the table lookup, which would turn a slider type into the small macro knob.
    if (auto slider = makeSliderLayerGroup (knob, knobType))
        return slider;

    const auto& table = factories();
    const auto found = table.find (knobType);
    // The fallback relies on entry 0 staying in the table, since at() throws for a missing key.
    return (found != table.end() ? found->second : table.at (0)) (knob);
}
