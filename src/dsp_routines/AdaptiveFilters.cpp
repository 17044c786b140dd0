/*
 * These loops steer themselves by their own error or level: a weighted window that learns to match
 * a target, an oscillator pulled onto its input, and a level smoother. Each picks up its running
 * state from the caller's pointers and leaves it there for the next block, so consecutive blocks
 * must pass the same arrays. Only the phase loop uses the process-wide seed and the rotation
 * helpers.
 */
#include "dsp_routines/AdaptiveFilters.h"

#include "dsp_routines/RoutineConstants.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// The loop's dither seed: shared by every caller, so it is advanced atomically.
std::atomic<std::uint32_t> ditherSeed { 1u };

// A failed exchange reloads seed, so the product is computed again and each call takes its own
// step of the sequence. Start value and multiplier are both odd, so the product stays odd and
// never sticks at 0.
std::uint32_t nextDitherSeed()
{
    std::uint32_t seed = ditherSeed.load (std::memory_order_relaxed);
    std::uint32_t next = 0;

    do
        next = seed * 663608941u;
    while (! ditherSeed.compare_exchange_weak (seed, next, std::memory_order_relaxed));

    return next;
}

struct Phasor
{
    float re, im;

    Phasor rotated (Phasor by) const { return { re * by.re - im * by.im, re * by.im + im * by.re }; }

    // First-order correction back onto the unit circle; enough for the tiny drift per sample.
    void renormalise()
    {
        // One Newton step towards 1 / length: a squared length of 1.002 gives the factor 0.999 and
        // a new squared length of about 0.999997.
        const float factor = (3.0f - re * re - im * im) * 0.5f;
        re *= factor;
        im *= factor;
    }
};

// A rotation by a small angle with cos ~ 1 - a^2/2 and sin ~ a.
Phasor smallRotation (float angle)
{
    return { 1.0f - angle * angle * 0.5f, angle };
}
} // namespace

int adaptiveNlmsFilter (float* error, const float* x, const float* desired, float* weights, float* history,
                        int n, int p, float mu)
{
    if (n <= 0 || p < 0)
        return 0;

    // The window of sample t is window[t .. t + p]: the history, then the block.
    std::vector<float> window ((size_t) (n + p));
    std::copy (history, history + p, window.begin());
    std::copy (x, x + n, window.begin() + p);

    // The tiny start value keeps the division by energy defined while the whole window is silent.
    double energy = (double) 1e-30f;

    for (int i = 0; i < p; ++i)
        energy += (double) history[i] * history[i];

    for (int t = 0; t < n; ++t)
    {
        const float* input = window.data() + t;
        // The sum already holds the p older squares; the newest completes the p + 1 of this
        // window, and the oldest leaves after the update.
        energy += (double) x[t] * x[t];

        double estimate = 0.0;

        for (int i = 0; i <= p; ++i)
            estimate += (double) weights[i] * input[i];

        error[t] = desired[t] - (float) estimate;
        const float gain = (float) (mu * error[t] / energy);

        for (int i = 0; i <= p; ++i)
            weights[i] += gain * input[i];

        energy -= (double) input[0] * input[0];
    }

    // With n < p part of the old history survives: p = 4 and n = 1 store history[1..3] followed by
    // x[0].
    std::copy (window.end() - p, window.end(), history);
    return n;
}

void trackerPhaseLockedLoop (const float* x, float* out, int n, float bandwidth, float minLowpass,
                             float* freq, float* phase, float* lowpass)
{
    const float r = std::bit_cast<float> ((nextDitherSeed() >> 9) | 0x40000000u);
    const float dither[2] = { (r + 2.0f) * 2.5e-16f, r * -1.5e-16f };

    Phasor oscillator { std::cos (*phase), std::sin (*phase) };
    Phasor increment { std::cos (twoPiFloat * *freq), std::sin (twoPiFloat * *freq) };

    // An empty block leaves lowpass alone, but phase and freq still pass through the phasors and
    // come back wrapped: a phase of 7 returns as about 0.717.
    if (n > 0)
    {
        const float gain = std::min (1.0f, 19.5f * bandwidth);
        const float alpha = std::min (1.0f, 6.28f * std::max (2.0f * bandwidth, minLowpass));
        float inPhase = lowpass[0], quadrature = lowpass[1];

        for (int t = 0; t < n; ++t)
        {
            const float v = 2.0f * x[t] + dither[t & 1];
            inPhase += (v * oscillator.re - inPhase) * alpha;
            quadrature += (-v * oscillator.im - quadrature) * alpha;
            out[2 * t] = inPhase + (r - 2.761f) * 8e-17f;
            out[2 * t + 1] = quadrature + (r - 1.629f) * -1.3e-16f;

            // A diamond-angle estimate of atan2 (Q, I): cheap and monotonic over the circle.
            float phaseError = (1.0f - inPhase / (std::fabs (quadrature) + std::fabs (inPhase) + smallestNormal)) * 1.5707964f;

            if (quadrature < 0.0f)
                phaseError = -phaseError;

            phaseError += 1e-8f;

            // Proportional path on the step, integral path on the frequency itself.
            const float proportional = gain * phaseError;
            // At a gain of 0.2 the step takes 0.2 of the error at once, while the lasting
            // frequency change is only 0.01 of it.
            const float integral = gain * gain * phaseError * 0.25f;
            const Phasor step = increment.rotated (smallRotation (proportional));
            increment = increment.rotated (smallRotation (integral));
            oscillator = oscillator.rotated (step);
            oscillator.renormalise();
            increment.renormalise();
        }

        lowpass[0] = inPhase;
        lowpass[1] = quadrature;
    }

    *phase = std::atan2 (oscillator.im, oscillator.re);
    *freq = std::atan2 (increment.im, increment.re) / twoPiFloat;
}

void envelopeFollow (const float* x, float* out, float* state, int n, float attack, float release, int mode)
{
    const float rise = 1.0f / std::max (1.0f, attack);
    const float fall = 1.0f / std::max (1.0f, release);
    float envelope = *state;

    for (int t = 0; t < n; ++t)
    {
        // The added floor stops the envelope from decaying into subnormals in silence. The RMS
        // mode uses 1e-30 because its square root brings the output back to 1e-15.
        const float target = mode == 0 ? std::fabs (x[t]) + 1e-15f : x[t] * x[t] + (mode == 1 ? 1e-15f : 1e-30f);
        // lerp lands on the target exactly when the coefficient is 1.
        envelope = std::lerp (envelope, target, envelope < target ? rise : fall);
        out[t] = mode == 0 || mode == 1 ? envelope : std::sqrt (envelope);
    }

    *state = envelope;
}
