#pragma once

#include <cstdint>

// A sample reader that plays a prepared buffer at a variable rate through the shared 10-tap
// windowed-sinc phase table, looping over the buffer's end region or stopping at either end.
// samplerPrepareBuffer readies a buffer once (loop continuation and a high-frequency lift that
// offsets the table's roll-off); samplerRead then neither locks nor allocates.
struct SincSampler
{
    std::int64_t position = 0; // 32.32 fixed point, in samples of the prepared buffer
    std::int64_t rate = 0;     // 32.32, the position's increment per output sample
    const float* sincTable = nullptr;
};

enum SamplerReadResult
{
    samplerStoppedBeforeStart = -1,
    samplerPlaying = 0,
    samplerStoppedAtEnd = 1,
};

/** Acquires the shared sinc table (allocates on first use; not real-time safe); rate 1. */
void samplerInit (SincSampler& sampler);
void samplerFree (SincSampler& sampler);

/** Readies buffer, which holds length samples and has room for 16 more, for reading: appends
    16 samples of the loop (its last loopLength samples; zeros when there is no loop) and
    filters the whole in place, delaying it by 8 samples. Allocates a small temporary. */
void samplerPrepareBuffer (SincSampler& sampler, float* buffer, int length, int loopLength, float sampleRate);

/** Plays count samples of a prepared buffer at rate (ramped across the block). start >= 0
    (re)starts at that sample of the unprepared content; a negative start carries on. A loop
    length of 0 plays once. Returns a SamplerReadResult; past an end the rest of the block is
    zeros. */
int samplerRead (SincSampler& sampler, float* out, const float* buffer, int count, float ramp, float rate, int length, int start,
                 float loopLength);
