#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The fixed opaque ARGB colours of the editor. Consecutive runs form ramps from light to dark,
// which the lighter-shade lookup walks; black and white close the table.
inline constexpr std::array<std::uint32_t, 39> ZARPalette {
    // grey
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
    // purple
    0xffa68bfa,
    0xff8d7aff,
    0xff6d29d9,
    0xff541daa,
    // yellow
    0xfffbcb15,
    0xffa78500,
    // orange
    0xffffa42e,
    0xffe9680a,
    0xffb67520,
    0xff885818,
    // blue
    0xff57a7e1,
    0xff3676d4,
    0xff665cea,
    0xff3a4d97,
    // cyan
    0xff72e0e7,
    0xff0dcbe0,
    0xff00939e,
    0xff01666e,
    // pink
    0xffe69eff,
    0xffbf85d5,
    0xff9d55b6,
    0xff6b3b7b,
    // red
    0xffff4647,
    0xffb63232,
    // green
    0xff22d47e,
    0xff359566,
    // black, white
    0xff000000,
    0xffffffff,
};

// A ramp of the palette: `count` entries from index `first`, lightest first.
struct ZARPaletteRamp
{
    std::size_t first;
    std::size_t count;
};

// grey, purple, yellow, orange, blue, cyan, pink, red, green; black and white belong to no ramp.
inline constexpr std::array<ZARPaletteRamp, 9> ZARPaletteRamps { {
    { 0, 11 },
    { 11, 4 },
    { 15, 2 },
    { 17, 4 },
    { 21, 4 },
    { 25, 4 },
    { 29, 4 },
    { 33, 2 },
    { 35, 2 },
} };
