#pragma once

#include <atomic>
#include <cstdint>

// Conventions shared by the stateful processors: clamped controls, the per-block ramp, the two
// exponential approximations, the oscillators' pitch range and phase-reset requests. Phases are
// unsigned 32-bit (2^32 = one cycle) and every phase sum wraps.

/** x clamped to [0, 1]; not-a-number becomes 0. */
inline float clampUnit (float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

/** The ramp factor a block uses: the caller's (normally 1 / block length) limited to
    [0, 1 / count], so no running value passes its target within a block; not-a-number gives 0. */
float blockRamp (float ramp, int count);

/** v truncated toward zero into the signed 32-bit range (saturating; not-a-number gives 0). */
std::int32_t truncateToInt32 (double v);
/** The same into the signed 64-bit range. */
std::int64_t truncateToInt64 (double v);

/** e^x as (polynomial (x))^16, for phase increments: within 2.5e-4 relative for |x| <= 3,
    5.5e-3 for |x| <= 7. */
inline float expApprox16 (float x)
{
    float p = 1.0f + x * (0.062500305f + x * (0.0019527233f + x * (4.08663e-05f + x * (6.0184965e-07f + x * 1.0856791e-08f))));
    p *= p;
    p *= p;
    p *= p;
    p *= p;
    return p;
}

/** e^x as (polynomial (x))^32, for filter coefficients: within 7e-4 relative for |x| <= 1,
    4e-3 for |x| <= 3. */
inline float expApprox32 (float x)
{
    float p = 0.99999636f + x * (0.031261317f + x * (0.00048274797f + x * 5.949053e-06f));
    p *= p;
    p *= p;
    p *= p;
    p *= p;
    p *= p;
    return p;
}

/** An oscillator's pitch range: a pitch control p in [0, 1] plays
    low (high / low)^p, as phase increment incLow expApprox16 (logRange p). */
struct OscillatorRange
{
    float incLow = 0.0f;   // 2^32 low / sampleRate
    float logRange = 0.0f; // ln (high / low)
    float low = 0.0f;      // hertz, after clamping
    float high = 0.0f;
};

/** The range between fA and fB (either order), each clamped to
    [lowFactor sampleRate, highFactor sampleRate]. A sample rate that is not positive gives an
    empty range of increment 0 (the oscillator stands still). */
OscillatorRange oscillatorRange (float fA, float fB, float sampleRate, float lowFactor, float highFactor);

inline float oscillatorTargetIncrement (float incLow, float logRange, float pitch)
{
    return incLow * expApprox16 (logRange * clampUnit (pitch));
}

/** A phase-reset request: the setter writes, the render call applies it at its next block
    start. The counter is atomic so setter and renderer may run on different threads; of several
    requests between two blocks the last one wins. */
struct PhaseResetRequest
{
    std::atomic<std::uint32_t> phase {};
    std::atomic<std::uint32_t> requests {};
    std::uint32_t seen = 0; // renderer side only
};

void phaseResetClear (PhaseResetRequest& request);
/** Requests phase round (clamp (x, 0, 1) 2^30) * 4 (x = 1 wraps to 0). */
void phaseResetRequest (PhaseResetRequest& request, float x);
/** True, with the requested phase, when a request arrived since the last call. */
bool phaseResetTake (PhaseResetRequest& request, std::uint32_t& phase);
