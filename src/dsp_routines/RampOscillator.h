#pragma once

#include "ProcessorConventions.h"

#include <cstdint>

// A plain rising ramp from -1 to just under 1 on a 32-bit phase accumulator, for modulation.
// Ranges that stay at or below 0.0038 x sampleRate run in a low-frequency mode whose increment
// carries 8 extra fraction bits (2^40 f / sampleRate), so the slowest ramps keep their pitch
// resolution. Render calls neither lock nor allocate.
struct RampOscillator
{
    std::uint32_t phase = 0;
    // 64 bits: in low-frequency mode 2^40 f / sampleRate exceeds 32 bits above sampleRate / 512.
    std::int64_t increment = 0;
    PhaseResetRequest reset;
    std::int32_t lowFrequencyMode = 0;
    float logRange = 0.0f;
    float incLow = 0.0f;
};

/** Pitch range within [1e-7 (low-frequency mode) or 2.3e-5, 0.4999] x sampleRate. */
void rampOscInit (RampOscillator& osc, float fA, float fB, float sampleRate);
void rampOscResetPhase (RampOscillator& osc, float x);
/** out = phase (+ phaseMod, null: none) read as signed, scaled to [-1, 1). */
void rampOscRender (RampOscillator& osc, float* out, int count, float ramp, float pitch, const std::int32_t* phaseMod);
