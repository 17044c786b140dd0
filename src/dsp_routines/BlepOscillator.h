#pragma once

#include "ProcessorConventions.h"

#include <cstdint>

// A saw or pulse oscillator on a 32-bit phase accumulator whose jumps are smoothed with the
// shared band-limited step residual over the two samples either side, then passed through a
// unity-gain first-order shelf that restores the top octave. The pulse is the sum of two saws
// whose phases sit a width apart. Render calls neither lock nor allocate.
struct BlepOscillator
{
    std::uint32_t phase = 0;
    std::int32_t increment = 0;
    std::int32_t inverseIncrement = 0; // about 2^49 / increment, ramped
    std::int32_t width = 0;            // second saw's phase offset in pulse mode (-2^30: 50 %)
    PhaseResetRequest reset;
    float lastOutput = 0.0f; // output filter state
    float logRange = 0.0f;
    float incLow = 0.0f;
    std::int32_t pulseMode = 0; // 0 saw, 1 pulse
    const float* residualTable = nullptr;
};

/** Acquires the shared step-residual table (allocates on first use; not real-time safe). The
    pitch range lies within [6.11e-5, 0.333] x sampleRate. Starts as a saw. */
void blepOscInit (BlepOscillator& osc, float fA, float fB, float sampleRate);
void blepOscFree (BlepOscillator& osc);
/** Pulse for on > 0, else saw. */
void blepOscSetPulse (BlepOscillator& osc, int on);
void blepOscResetPhase (BlepOscillator& osc, float x);

/** width (pulse mode) in [0, 1]: the fraction of the cycle spent high. phaseMod holds one phase
    offset per sample (null: none). */
void blepOscRender (BlepOscillator& osc, float* out, int count, float ramp, float pitch, float width, const std::int32_t* phaseMod);
