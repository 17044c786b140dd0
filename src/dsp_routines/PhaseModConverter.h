#pragma once

#include <cstdint>

// Turns an audio signal into phase-modulation offsets for the oscillators: a bilinear one-pole
// low-pass with DC gain 2^30 x depth, shifted left by 4, so an input of 1 at full depth becomes
// 2^34 phase units (four cycles); larger values wrap like every phase. Nothing allocates.
struct PhaseModConverter
{
    float gain = 0.0f;  // running input gain
    float state = 0.0f; // previous filter output
    float gainScale = 0.0f;
    float pole = 0.0f;
};

/** cutoff in hertz, at least 5; a cutoff at or above 0.499 x sampleRate (or a sample rate that
    is not positive) uses 0.499 x sampleRate. */
void phaseModConverterInit (PhaseModConverter& converter, float sampleRate, float cutoff);
/** depth in [1e-8, 1], ramped across the block. */
void phaseModConverterProcess (PhaseModConverter& converter, const float* in, std::int32_t* out, int count, float ramp, float depth);
