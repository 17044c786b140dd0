#pragma once

#include <cstdint>

// A delay line that changes length without a glitch: it fades to the dry signal, passes the dry
// signal while the ring refills at the new length, then fades back in. Process calls neither lock
// nor allocate.
struct DuckedDelay
{
    float* buffer = nullptr; // owned; capacity floats
    float duckGain = 1.0f;
    float duckStep = 0.0f;
    float dryGain = 1.0f; // the dry signal's gain while the line is ducked
    std::int32_t writePosition = 0;
    std::int32_t length = 0;
    std::int32_t capacity = 0;
    std::int32_t requestedLength = 0;
    std::int32_t pendingLength = 0;
    std::int32_t duckState = 0; // 0 idle, 1 fading out, 2 refilling, 3 fading in
    std::int32_t countdown = 0;
    std::int32_t fadeLength = 1; // 20 ms
};

/** Allocates max (1, maxLength) floats (not real-time safe). When that fails the line has no
    capacity and passes its input through. */
void duckedDelayInit (DuckedDelay& delay, int maxLength, float sampleRate, float dryGain);
void duckedDelayFree (DuckedDelay& delay);
/** Requests a length in samples, clamped to the capacity; a request during a change is taken up
    once that change has ended. */
void duckedDelaySetLength (DuckedDelay& delay, int length);
/** out is in delayed by the present length; in and out must not overlap. */
void duckedDelayProcess (DuckedDelay& delay, const float* in, float* out, int count);
