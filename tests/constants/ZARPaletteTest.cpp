/*
 * Pins the colour table entry by entry and checks that the ramp table divides it without holes.
 * The ramps hold start indices and counts into the table, so moving or inserting a colour shifts
 * them and both tests must then agree again.
 */
#include <set>

#include <gtest/gtest.h>

#include "constants/ZARPalette.h"

TEST (ZARPalette, ColoursInOrder)
{
    const std::array<std::uint32_t, 39> expected {
        0xfff2f2f5,
        0xffe4e4eb,
        0xffc9c9d2,
        0xffa6aec0,
        0xff6f788a,
        0xff4e5765,
        0xff434c5a,
        0xff353d47,
        0xff282c33,
        0xff1c1f24,
        0xff131619,
        0xffa68bfa,
        0xff8d7aff,
        0xff6d29d9,
        0xff541daa,
        0xfffbcb15,
        0xffa78500,
        0xffffa42e,
        0xffe9680a,
        0xffb67520,
        0xff885818,
        0xff57a7e1,
        0xff3676d4,
        0xff665cea,
        0xff3a4d97,
        0xff72e0e7,
        0xff0dcbe0,
        0xff00939e,
        0xff01666e,
        0xffe69eff,
        0xffbf85d5,
        0xff9d55b6,
        0xff6b3b7b,
        0xffff4647,
        0xffb63232,
        0xff22d47e,
        0xff359566,
        0xff000000,
        0xffffffff,
    };
    EXPECT_EQ (ZARPalette, expected);

    // The set drops repeats, so equal sizes mean no colour occurs twice.
    std::set<std::uint32_t> distinct (ZARPalette.begin(), ZARPalette.end());
    EXPECT_EQ (distinct.size(), ZARPalette.size());

    // The top byte is alpha: 0xfff2f2f5 shifted right by 24 leaves 0xff, fully opaque.
    for (auto colour : ZARPalette)
        EXPECT_EQ (colour >> 24, 0xffu) << std::hex << colour;
}

// The ramps tile the palette up to black and white, in table order, with no gaps or overlaps.
TEST (ZARPalette, RampsTileThePalette)
{
    std::size_t next = 0;

    for (const auto& ramp : ZARPaletteRamps)
    {
        EXPECT_EQ (ramp.first, next);
        EXPECT_GE (ramp.count, 2u);
        next = ramp.first + ramp.count;
    }

    // Black and white belong to no ramp: with 39 entries the last ramp ends at index 37.
    EXPECT_EQ (next, ZARPalette.size() - 2);
    EXPECT_EQ (ZARPalette[ZARPaletteRamps[1].first], 0xffa68bfau);     // purple starts at its lightest
    EXPECT_EQ (ZARPalette[ZARPaletteRamps[8].first + 1], 0xff359566u); // green ends at its darkest
}
