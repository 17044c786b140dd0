#include "constants/ZARPaletteShade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The ramps as the design lists them, lightest first, typed out apart from the palette table so that a
// shade moved or lost there shows here.
const std::vector<std::vector<std::uint32_t>> ramps {
    { 0xfff2f2f5, 0xffe4e4eb, 0xffc9c9d2, 0xffa6aec0, 0xff6f788a, 0xff4e5765, 0xff434c5a, 0xff353d47, 0xff282c33, 0xff1c1f24, 0xff131619 },
    { 0xffa68bfa, 0xff8d7aff, 0xff6d29d9, 0xff541daa },
    { 0xfffbcb15, 0xffa78500 },
    { 0xffffa42e, 0xffe9680a, 0xffb67520, 0xff885818 },
    { 0xff57a7e1, 0xff3676d4, 0xff665cea, 0xff3a4d97 },
    { 0xff72e0e7, 0xff0dcbe0, 0xff00939e, 0xff01666e },
    { 0xffe69eff, 0xffbf85d5, 0xff9d55b6, 0xff6b3b7b },
    { 0xffff4647, 0xffb63232 },
    { 0xff22d47e, 0xff359566 },
};

TEST (PaletteShade, EveryShadeStepsToTheNextLighterOfItsRampAndTheLightestStays)
{
    for (const auto& ramp : ramps)
        for (size_t i = 0; i < ramp.size(); ++i)
        {
            const auto expected = ramp[i == 0 ? 0 : i - 1];
            EXPECT_EQ (paletteIndexForColour (ramp[i]), expected) << std::hex << ramp[i];
        }
}

TEST (PaletteShade, KeepsTheInputsAlphaAndLeavesOtherColoursAlone)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] {
        { 0x808d7aff, 0x80a68bfa }, // translucent purple steps with its own alpha
        { 0x00131619, 0x001c1f24 }, // fully transparent too
        { 0x40f2f2f5, 0x40f2f2f5 }, // translucent lightest grey stays
        { 0xff000000, 0xff000000 }, // black is in no ramp
        { 0xffffffff, 0xffffffff }, // nor is white
        { 0xff123456, 0xff123456 }, // not a palette colour
        { 0x7f123456, 0x7f123456 }, // translucent and not a palette colour
        { 0xff8d7afe, 0xff8d7afe }, // one step off a palette colour
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ (paletteIndexForColour (input), expected) << std::hex << input;
}
} // namespace
