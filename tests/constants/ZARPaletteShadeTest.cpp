#include "constants/ZARPaletteShade.h"

#include <gtest/gtest.h>

namespace
{
TEST (PaletteShade, StepsOneShadeLighterAlongItsRampKeepingAlpha)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] {
        { 0xff8d7aff, 0xffa68bfa }, // purple
        { 0x808d7aff, 0x80a68bfa }, // its own alpha stays
        { 0xff6f788a, 0xffa6aec0 }, // grey
        { 0xff131619, 0xff1c1f24 }, // darkest grey
        { 0xffb63232, 0xffff4647 }, // red
        { 0xfff2f2f5, 0xfff2f2f5 }, // lightest of its ramp
        { 0xff22d47e, 0xff22d47e }, // lightest green
        { 0xff000000, 0xff000000 }, // black is in no ramp
        { 0xff123456, 0xff123456 }, // not a palette colour
    };
    for (const auto& [input, lighter] : cases)
        EXPECT_EQ (paletteIndexForColour (input), lighter) << std::hex << input;
}
} // namespace
