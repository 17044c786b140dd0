#pragma once

#include <cstdint>

// The next lighter shade of a palette colour along its ramp, with the input's own alpha. The lightest
// shade of a ramp and any colour outside the palette come back unchanged. Pure; any thread.
std::uint32_t paletteIndexForColour (std::uint32_t argb);
