#pragma once

#include <cstdint>

// A four-stage nonlinear ladder low-pass, run as two half-steps per sample and decimated back by
// a short filter. Its resonance feedback is tamed by an input envelope and a soft-clipped third
// stage, so full resonance self-oscillates at a bounded level. A pink noise far below hearing (the
// shared ladder noise table) keeps the states out of denormals. Process calls neither lock nor
// allocate.
struct LadderFilter
{
    std::int32_t noiseIndex = 0;
    float stage1 = 0.0f, stage2 = 0.0f, stage3 = 0.0f, stage4 = 0.0f;
    float ladderOut = 0.0f; // the last fourth-stage output: the feedback source
    float envelope = 0.0f;
    float output = 0.0f;                    // decimator state
    float prevOutA = 0.0f, prevOutB = 0.0f; // the previous sample's half-step outputs, second and first
    float gMin = 0.0f, logSpan = 0.0f;
    float g = 1.0f, gStep = 0.0f;
    float resonance = 0.0f, resonanceStep = 0.0f;
    float prevInput = 0.0f; // the previous sample's input plus noise
    const float* noiseTable = nullptr;
};

/** Acquires the shared ladder noise table (allocates on first use; not real-time safe). */
void ladderInit (LadderFilter& filter, float sampleRate, float lowestFrequency);
void ladderFree (LadderFilter& filter);
/** In place; cutoff and resonance in [0, 1] ramp across the block. At resonance 0 a small
    constant settles at about 0.51 of its value. */
void ladderProcess (LadderFilter& filter, float* io, int count, float ramp, float cutoff, float resonance);
