/*
 * Input goes into a circular buffer and is read back at a fixed-point distance that glides towards
 * the requested delay. Init chooses how the 31 bits split between whole samples and fraction, and
 * the process loop relies on that split for its shift, masks and scale. Init must therefore run
 * first, and after a free the process call returns without writing any output.
 */
#include "AllpassDelay.h"

#include "ProcessorConventions.h"

#include <cmath>
#include <cstdlib>

void allpassDelayInit (AllpassDelay& delay, float maxDelaySamples)
{
    delay.delayShift = 31;
    delay.fractionMask = 0x7fffffffu;
    delay.fixedScale = 2147483648.0f;
    delay.maxDelay = maxDelaySamples > 1.0f ? maxDelaySamples : 1.0f;

    // Each doubling of the buffer moves one bit from the fraction to the integer part.
    const double c = std::ceil ((double) delay.maxDelay);
    // The size must exceed the longest delay because the loop also reads one sample further back.
    // A maximum of 1000 gives 1024 floats, a shift of 21 and a fraction mask of 0x1fffff; a
    // maximum of 1024 gives 2048.
    std::int64_t size = 1;
    do
    {
        size *= 2;
        --delay.delayShift;
        delay.fractionMask >>= 1;
        delay.fixedScale *= 0.5f;
    } while ((double) size <= c && delay.delayShift > 1);

    delay.fractionScale = 1.0f / delay.fixedScale;
    delay.indexMask = (std::int32_t) (size - 1);
    delay.lastOutput = 0.0f;
    delay.writePosition = 0;
    delay.delayFixed = 0;
    denormalPairTableInit (delay.pairs);

    delay.buffer = static_cast<float*> (std::calloc ((size_t) size, sizeof (float)));
    if (delay.buffer == nullptr)
    {
        delay.buffer = static_cast<float*> (std::calloc (2, sizeof (float)));
        delay.maxDelay = 0.0f;
        delay.indexMask = 1;
    }
}

void allpassDelayFree (AllpassDelay& delay)
{
    std::free (delay.buffer);
    delay.buffer = nullptr;
}

void allpassDelayProcess (AllpassDelay& delay, const float* in, float* out, int count, float ramp, float delaySamples)
{
    const FloatPair pair = denormalPairTableNext (delay.pairs);
    const float offsets[2] = { pair.first, pair.second };

    if (count <= 0 || delay.buffer == nullptr)
        return;

    ramp = blockRamp (ramp, count);
    // The all-pass adds about 0.3 samples at a zero fraction; the request is reduced to match.
    const float requested = std::fmin (delay.maxDelay, delaySamples) - 0.3f;
    // A request of 10.5 becomes 10.2: ten whole samples, and a fraction of 0.2 that the all-pass
    // turns into about 0.5.
    const float d = requested > 0.0f ? requested : 0.0f;
    const std::int32_t step = truncateToInt32 (((double) d * delay.fixedScale - delay.delayFixed) * ramp);

    float* buffer = delay.buffer;
    const std::int32_t mask = delay.indexMask;
    const int shift = delay.delayShift;

    for (int i = 0; i < count; ++i)
    {
        delay.delayFixed += step;
        const std::int32_t w = delay.writePosition;
        // Stored before the read, so a whole-sample delay of 0 finds the current input, and before
        // out[i] is written, so in and out may be the same buffer.
        buffer[w] = in[i];
        delay.writePosition = (w + 1) & mask;

        // The mask wraps negative positions: with 8 floats, w = 1 and a delay of 3 give -2, which
        // becomes 6.
        const std::int32_t r = (w - (delay.delayFixed >> shift)) & mask;
        const float fraction = (float) ((std::uint32_t) delay.delayFixed & delay.fractionMask) * delay.fractionScale;
        // A quadratic fit of the all-pass coefficient (1 - D) / (1 + D) for D = fraction + 0.3.
        const float eta = (0.369f * fraction - 1.037f) * fraction + 0.539f;
        const float y = (buffer[r] - delay.lastOutput) * eta + buffer[(r - 1) & mask] + offsets[i & 1];
        delay.lastOutput = y;
        out[i] = y;
    }
}
