#pragma once

#include "DenormalPairTable.h"

// A ring modulator: the product of two inputs, each averaged over two samples and smoothed by a
// one-pole at -2/3 to soften the aliasing of the product, then freed of DC by a one-pole tracker of
// about 5 Hz. Process calls neither lock nor allocate.
struct RingModulator
{
    float prevA = 0.0f;
    float prevB = 0.0f;
    float product = 0.0f;
    float dcState = 0.0f;
    float dcCoefficient = 0.0f;
    DenormalPairTable pairs;
};

void ringModInit (RingModulator& ring, float sampleRate);
/** out may alias inA or inB. */
void ringModProcess (RingModulator& ring, const float* inA, const float* inB, float* out, int count);
