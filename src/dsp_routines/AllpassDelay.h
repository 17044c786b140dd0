#pragma once

#include "DenormalPairTable.h"

#include <cstdint>

// A modulated delay whose fractional part is a first-order all-pass, so a swept delay keeps the
// full bandwidth (no linear-interpolation dulling). The running delay is fixed point: an integer
// sample count above delayShift and the fraction below. Process calls neither lock nor allocate.
struct AllpassDelay
{
    float* buffer = nullptr; // owned; a power of two floats
    float lastOutput = 0.0f;
    float fixedScale = 0.0f;    // 2^delayShift: one sample in fixed point
    float fractionScale = 0.0f; // 1 / fixedScale
    float maxDelay = 0.0f;      // samples
    std::int32_t indexMask = 0;
    std::int32_t writePosition = 0;
    std::int32_t delayFixed = 0; // running delay
    std::int32_t delayShift = 31;
    std::uint32_t fractionMask = 0;
    DenormalPairTable pairs;
};

/** Allocates the smallest power of two above the longest delay (not real-time safe); when that
    fails a two-sample line stands in and every delay request gives the shortest delay. */
void allpassDelayInit (AllpassDelay& delay, float maxDelaySamples);
void allpassDelayFree (AllpassDelay& delay);
/** out is in delayed by about delaySamples (at least 0.3), ramped across the block. */
void allpassDelayProcess (AllpassDelay& delay, const float* in, float* out, int count, float ramp, float delaySamples);
