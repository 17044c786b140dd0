#pragma once

#include "DenormalPairTable.h"

// Ramped one-pole low-pass and high-pass filters in trapezoidal form, sharing one record. The
// cutoff control maps exponentially from lowestFrequency up to just below half the sample rate.
// Process calls neither lock nor allocate.
struct OnePoleFilter
{
    float state = 0.0f;
    float coefficient = 0.0f; // running; the gain is its square
    float gMin = 0.0f;
    float logSpan = 0.0f;
    DenormalPairTable pairs;
};

void onePoleInitLowpass (OnePoleFilter& filter, float sampleRate, float lowestFrequency);
void onePoleInitHighpass (OnePoleFilter& filter, float sampleRate, float lowestFrequency);

/** In place; the cutoff in [0, 1] ramps across the block. At cutoff c the gain coefficient
    approximates tan (w) / (1 + tan (w)) with w = pi f / sampleRate, f the mapped frequency. */
void onePoleLowpass (OnePoleFilter& filter, float* io, int count, float ramp, float cutoff);
void onePoleHighpass (OnePoleFilter& filter, float* io, int count, float ramp, float cutoff);
