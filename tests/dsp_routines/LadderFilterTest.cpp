/*
 * Runs the ladder filter in small blocks and checks its level at low input, its treble loss, its
 * self-oscillation at full resonance, and that huge input never leads to infinities or
 * not-a-number values. A small wrapper pairs initialising the filter with freeing it, so each test
 * starts from fresh state. Processing works in place on the buffer.
 */
#include "dsp_routines/LadderFilter.h"

#include "FilterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Frees the filter when the scope ends, also when a failed assertion leaves the test early.
struct Ladder
{
    LadderFilter filter;
    explicit Ladder (float sampleRate) { ladderInit (filter, sampleRate, 20.0f); }
    ~Ladder() { ladderFree (filter); }
};
} // namespace

TEST (LadderFilter, SmallConstantSettlesAtTheStageGainsAtResonanceZero)
{
    // The input gain 0.18 times four stages of 1.3 each; the envelope is negligible for small input.
    const double expected = 0.18 * std::pow (1.3, 4.0);

    for (const float sampleRate : { 44100.0f, 48000.0f, 96000.0f })
        for (const float cutoff : { 0.3f, 0.8f })
        {
            Ladder ladder (sampleRate);
            std::vector<float> x ((size_t) sampleRate, 0.01f);
            filter_test::inBlocks (x, 64, [&] (float* b, int n)
                                   { ladderProcess (ladder.filter, b, n, 1.0f / 64, cutoff, 0.0f); });
            // 1.3^4 is about 2.856, so the expected gain is about 0.514 and an input of 0.01
            // settles near 0.0051.
            EXPECT_NEAR (x.back() / 0.01, expected, 0.01 * expected) << sampleRate << " " << cutoff;
        }
}

TEST (LadderFilter, LowpassCutsHighFrequencies)
{
    Ladder ladder (48000.0f);
    auto x = filter_test::sine (8000.0, 48000.0, 24000, 0.01);
    filter_test::inBlocks (x, 64, [&] (float* b, int n)
                           { ladderProcess (ladder.filter, b, n, 1.0f / 64, 0.4f, 0.0f); });
    EXPECT_LT (filter_test::settledGain (x, 8000.0, 48000.0, 0.01), 0.01);
}

TEST (LadderFilter, FullResonanceSelfOscillatesBounded)
{
    for (const float sampleRate : { 44100.0f, 96000.0f })
    {
        Ladder ladder (sampleRate);
        std::vector<float> x ((size_t) sampleRate * 2, 0.0f);
        // A single tiny impulse gives the feedback loop something to grow from; the rest of the
        // input is silence.
        x[0] = 1e-4f;
        filter_test::inBlocks (x, 64, [&] (float* b, int n)
                               { ladderProcess (ladder.filter, b, n, 1.0f / 64, 0.5f, 1.0f); });

        EXPECT_TRUE (filter_test::allFinite (x));
        // Looks at the last quarter second only, long after the impulse.
        const float lastPeak = filter_test::peak (x, x.size() - (size_t) sampleRate / 4);
        EXPECT_GT (lastPeak, 0.05f) << sampleRate; // grew from 1e-4 and keeps sounding
        EXPECT_LT (filter_test::peak (x), 2.0f) << sampleRate;
    }
}

TEST (LadderFilter, HostileInputStaysFinite)
{
    Ladder ladder (48000.0f);
    auto x = routine_test::randomFloats (4800, 3, -1e6f, 1e6f);
    // A tenth of a second of huge noise, then silence, so the state it leaves behind must stay
    // finite too.
    x.resize (48000, 0.0f);
    filter_test::inBlocks (x, 64, [&] (float* b, int n)
                           { ladderProcess (ladder.filter, b, n, 1.0f / 64, 1.0f, 1.0f); });
    EXPECT_TRUE (filter_test::allFinite (x));
}

TEST (LadderFilter, ProcessDoesNotAllocate)
{
    Ladder ladder (48000.0f);
    std::vector<float> x (512, 0.25f);
    ScopedAllocationCounter counter;
    ladderProcess (ladder.filter, x.data(), 512, 1.0f / 512, 0.3f, 0.7f);
    EXPECT_EQ (counter.count(), 0);
}
