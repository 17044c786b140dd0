/*
 * Resamples one channel in a single soxr call, with the output length fixed beforehand from the
 * ratio of the rates. The caller sizes the destination with getOutputLength, and process works out
 * the same length again.
 */
#include "engine/ZARResampler.h"

#include <soxr.h>

#include <cmath>

ZARResampler::ZARResampler (double sourceRateToUse, double destinationRateToUse)
    : sourceRate (sourceRateToUse), destinationRate (destinationRateToUse)
{
}

int ZARResampler::getOutputLength (int inputLength) const noexcept
{
    if (inputLength <= 0 || sourceRate <= 0.0 || destinationRate <= 0.0)
        return 0;

    // For example, 1000 samples from 44100 to 48000 give 1088.4, so 1088.
    return (int) std::llround ((double) inputLength * destinationRate / sourceRate);
}

bool ZARResampler::process (const float* source, int inputLength, float* destination) const
{
    const auto outputLength = getOutputLength (inputLength);
    if (outputLength <= 0)
        return false;

    const auto quality = soxr_quality_spec (SOXR_24_BITQ, SOXR_LINEAR_PHASE);
    const auto io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    size_t written = 0;
    const auto error = soxr_oneshot (sourceRate, destinationRate, 1,
                                     source, (size_t) inputLength, nullptr,
                                     destination, (size_t) outputLength, &written,
                                     &io, &quality, nullptr);
    // On failure the destination is not zeroed, so its content must not be used.
    if (error != nullptr)
        return false;

    // The converter may stop a sample short of the rounded length; keep the tail silent rather than stale.
    for (auto i = (int) written; i < outputLength; ++i)
        destination[i] = 0.0f;

    return true;
}
