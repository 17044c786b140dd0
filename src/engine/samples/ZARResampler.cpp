/*
 * Converts one channel with a single soxr call and turns the library's error result into a bool.
 * The object holds just the two rates, so process() keeps nothing between calls.
 */
#include "engine/samples/ZARResampler.h"

#include <soxr.h>

ZARResampler::ZARResampler (double sourceRateToUse, double destinationRateToUse)
    : sourceRate (sourceRateToUse)
    , destinationRate (destinationRateToUse)
{
}

bool ZARResampler::process (const float* source, int inputLength, float* destination, int outputLength) const
{
    // Lengths are checked while still signed, as a negative one would turn into a huge size_t in
    // the call below.
    if (inputLength <= 0 || outputLength <= 0 || sourceRate <= 0.0 || destinationRate <= 0.0)
        return false;

    const auto quality = soxr_quality_spec (SOXR_VHQ, SOXR_LINEAR_PHASE);
    // With one channel, interleaved float is simply a plain array.
    const auto io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    size_t written = 0;
    // soxr returns null for success. The null after the input length declines the count of
    // consumed input; the last one leaves the runtime settings at their defaults.
    const auto error = soxr_oneshot (sourceRate, destinationRate, 1,
                                     source, (size_t) inputLength, nullptr,
                                     destination, (size_t) outputLength, &written,
                                     &io, &quality, nullptr);
    if (error != nullptr)
        return false;

    // The converter may stop a sample short of the asked length; keep the tail silent rather than stale.
    for (auto i = (int) written; i < outputLength; ++i)
        destination[i] = 0.0f;

    return true;
}
