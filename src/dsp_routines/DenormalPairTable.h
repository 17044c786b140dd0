#pragma once

#include "FloatPair.h"

#include <cstdint>

// Sixteen tiny offsets that recursive processors add to their input, one pair per block,
// alternating sample by sample, so that decaying states never fall into denormal numbers
// without touching the processor's floating-point modes. Even positions lie in [1e-15, 1.5e-15),
// odd ones in (-4e-16, 1e-16].
struct DenormalPairTable
{
    float values[16] {};
    std::int32_t pairIndex = 0;
};

/** Draws the values from the shared uniform generator (noiseUniform) and starts at pair 0. */
void denormalPairTableInit (DenormalPairTable& table);

/** The block's pair (values[k], values[k + 1]); k then moves on by two, back to 0 after eight
    blocks. Sample i of the block gets element i & 1 of the pair. */
FloatPair denormalPairTableNext (DenormalPairTable& table);
