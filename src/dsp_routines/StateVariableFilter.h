#pragma once

#include <cstdint>

// A state-variable filter with five outputs, run as two half-steps per sample so that it stays
// stable up to the top of its range, in a linear and a self-limiting variant. A pink noise far
// below hearing (the shared filter noise table) is added to the input so that the recursive
// states never decay into denormal numbers. Process calls neither lock nor allocate.
struct StateVariableFilter
{
    std::int32_t noiseIndex = 0; // read position in the shared noise table
    float band = 0.0f;
    float low = 0.0f;
    float envelope = 0.0f; // self-limiting variant only
    float damping = 1.0f;  // running
    float g = 1.0f;        // running; the integrator coefficient is g^2
    float gMin = 0.0f;
    float logSpan = 0.0f; // -ln (gMin): cutoff 1 reaches g = 1
    std::int32_t mode = 0;
    // 1 while low holds the next sample's first half-step (after a low-pass block), so that a run
    // of low-pass blocks advances it once rather than once per block.
    std::int32_t lowAhead = 0;
    const float* noiseTable = nullptr;
};

enum StateVariableMode
{
    svfLowpass = 0,
    svfBandpass = 1,
    svfHighpass = 2,
    svfPeak = 3,  // low-pass minus high-pass: a resonant peak at the cutoff
    svfNotch = 4, // high-pass plus low-pass
};

/** Acquires the shared filter noise table (allocates on first use; not real-time safe). The
    cutoff control spans lowestFrequency up to the top of the band. */
void svfInit (StateVariableFilter& filter, float sampleRate, float lowestFrequency);
void svfFree (StateVariableFilter& filter);
/** 0 low-pass, 1 band-pass, 2 high-pass, 3 peak, 4 notch; a later process call with any other
    mode leaves its block and the states untouched. */
void svfSetMode (StateVariableFilter& filter, int mode);

/** In place; cutoff and resonance in [0, 1] ramp across the block. */
void svfProcess (StateVariableFilter& filter, float* io, int count, float ramp, float cutoff, float resonance);
/** As svfProcess with damping that rises with the band-pass level, so full resonance stays
    bounded; the input is halved. */
void svfProcessSaturating (StateVariableFilter& filter, float* io, int count, float ramp, float cutoff, float resonance);
