/*
 * Matches a colour against the palette ramps with its alpha ignored and returns the neighbouring
 * entry's RGB, not an index.
 */
#include "constants/ZARPaletteShade.h"

#include "constants/ZARPalette.h"

std::uint32_t paletteIndexForColour (std::uint32_t argb)
{
    const auto opaque = argb | 0xff000000u;
    const auto alpha = argb & 0xff000000u;

    // Starting at 1 leaves a ramp's lightest shade unmatched: 0x80e4e4eb gives 0x80f2f2f5, while
    // 0x80f2f2f5 falls through.
    for (const auto& ramp : ZARPaletteRamps)
        for (std::size_t i = 1; i < ramp.count; ++i)
            if (ZARPalette[ramp.first + i] == opaque)
                return (ZARPalette[ramp.first + i - 1] & 0x00ffffffu) | alpha;

    return argb;
}
