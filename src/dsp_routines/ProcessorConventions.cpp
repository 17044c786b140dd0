/*
 * Holds the out-of-line helpers for ramps, saturating conversion, pitch ranges and phase resets. A
 * phase reset passes from setter to renderer through a value and a counter: the setter stores the
 * phase before raising the counter, and the renderer reads them in the opposite order.
 */
#include "ProcessorConventions.h"

#include <cmath>
#include <limits>

float blockRamp (float ramp, int count)
{
    // The negated comparison also catches not-a-number.
    if (! (ramp > 0.0f) || count <= 0)
        return 0.0f;

    const float limit = 1.0f / (float) count;
    return ramp < limit ? ramp : limit;
}

std::int32_t truncateToInt32 (double v)
{
    if (! (v > (double) std::numeric_limits<std::int32_t>::min()))
        return std::isnan (v) ? 0 : std::numeric_limits<std::int32_t>::min();

    if (! (v < (double) std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();

    return (std::int32_t) v;
}

std::int64_t truncateToInt64 (double v)
{
    // The largest 64-bit integer has no exact double, so the limits are tested against 2^63
    // itself; casting a value at or beyond it would be undefined.
    constexpr double bound = 9.2233720368547758e18; // 2^63

    if (std::isnan (v))
        return 0;

    if (v >= bound)
        return std::numeric_limits<std::int64_t>::max();

    if (v <= -bound)
        return std::numeric_limits<std::int64_t>::min();

    return (std::int64_t) v;
}

OscillatorRange oscillatorRange (float fA, float fB, float sampleRate, float lowFactor, float highFactor)
{
    OscillatorRange range;

    if (! (sampleRate > 0.0f) || ! std::isfinite (sampleRate))
        return range;

    const float lowBound = lowFactor * sampleRate;
    const float highBound = highFactor * sampleRate;
    const auto clampFrequency = [&] (float f)
    { return f > lowBound ? (f < highBound ? f : highBound) : lowBound; };

    // fmin and fmax skip a single not-a-number input; if both are, the clamp falls to lowBound.
    range.low = clampFrequency (std::fmin (fA, fB));
    range.high = clampFrequency (std::fmax (fA, fB));
    range.incLow = (float) (4294967296.0 * range.low / sampleRate);
    range.logRange = std::log (range.high / range.low);
    return range;
}

void phaseResetClear (PhaseResetRequest& request)
{
    request.phase.store (0, std::memory_order_relaxed);
    request.requests.store (0, std::memory_order_relaxed);
    request.seen = 0;
}

void phaseResetRequest (PhaseResetRequest& request, float x)
{
    const auto quarterSteps = (std::uint64_t) std::llround ((double) clampUnit (x) * 1073741824.0);
    // An x of 0.25 gives 2^28 quarter steps, stored as 2^30, a quarter cycle. The release
    // increment below publishes this store to the acquiring load in phaseResetTake.
    request.phase.store ((std::uint32_t) (quarterSteps * 4u), std::memory_order_relaxed);
    request.requests.fetch_add (1, std::memory_order_release);
}

bool phaseResetTake (PhaseResetRequest& request, std::uint32_t& phase)
{
    const std::uint32_t requests = request.requests.load (std::memory_order_acquire);
    if (requests == request.seen)
        return false;

    phase = request.phase.load (std::memory_order_relaxed);
    // Remembering the counter merges all requests up to this one.
    request.seen = requests;
    return true;
}
