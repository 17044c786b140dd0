#pragma once

#include <cstdint>
#include <cstring>

/** Whether any sample is other than zero of either sign (a NaN counts). One pass over the bit patterns
    without a branch, so the compiler runs it on vectors. */
inline bool ZARHasSignal (const float* samples, int numSamples) noexcept
{
    uint32_t any = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        any |= bits << 1;
    }

    return any != 0;
}
