/*
 * Checks a delay whose length changes are hidden by ducking: the delayed signal fades out, a dry
 * signal covers the refill at the new length, and the delayed signal fades back in. Counting
 * samples reveal from an output value which input sample it came from. The delay keeps its
 * progress between calls, so the tests feed it block by block and compare the output with each
 * phase.
 */
#include "dsp_routines/DuckedDelay.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Distinct, exactly representable samples: 1, 2, 3, ...
std::vector<float> countingInput (int n)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) (i + 1);
    return x;
}

std::vector<float> runDucked (DuckedDelay& delay, const std::vector<float>& in, int blockSize)
{
    std::vector<float> out (in.size());
    // The last block may be shorter: 20000 samples in blocks of 64 leave 32 at the end.
    for (size_t start = 0; start < in.size(); start += (size_t) blockSize)
        duckedDelayProcess (delay, in.data() + start, out.data() + start, (int) std::min ((size_t) blockSize, in.size() - start));
    return out;
}
} // namespace

TEST (DuckedDelay, LengthChangeFadesOutRefillsDryThenFadesIn)
{
    for (const float sampleRate : { 44100.0f, 48000.0f })
        for (const int blockSize : { 64, 100 })
        {
            DuckedDelay delay;
            duckedDelayInit (delay, 1000, sampleRate, 0.5f);
            // The fade takes 20 ms, which is 960 samples at 48 kHz.
            const int fade = (int) (sampleRate * 0.02f);
            EXPECT_EQ (delay.fadeLength, fade);

            duckedDelaySetLength (delay, 100);
            const auto in = countingInput (8000);
            const auto out = runDucked (delay, in, blockSize);

            // Fade-out over `fade` samples (the line was 0 long, so it carries the input itself).
            const auto mix = [&] (int n, float g, float delayed)
            { return g * delayed + (1.0f - g) * 0.5f * in[(size_t) n]; };
            EXPECT_NEAR (out[0], mix (0, 1.0f - 1.0f / fade, in[0]), 1e-3f);
            EXPECT_NEAR (out[(size_t) fade - 1], 0.5f * in[(size_t) fade - 1], 0.01f);

            // The switch happens at the first sample after the fade; the dry refill lasts the rest of
            // that block plus the new length.
            const int blockEnd = (fade / blockSize + 1) * blockSize;
            // With a fade of 960 and blocks of 64, the switch falls in the block ending at 1024
            // and the refill lasts until 1124. Blocks of 100 give 1000 and 1100.
            const int refillEnd = blockEnd + 100;
            for (int n = fade; n < refillEnd; ++n)
                ASSERT_EQ (out[(size_t) n], 0.5f * in[(size_t) n]) << n;

            // Fade-in over `fade` samples, then exactly the new delay.
            const int mid = refillEnd + fade / 2; // the gain rises before each sample
            EXPECT_NEAR (out[(size_t) mid], mix (mid, (float) (fade / 2 + 1) / (float) fade, in[(size_t) mid - 100]), 0.01f);
            for (int n = refillEnd + fade; n < 8000; ++n)
                ASSERT_EQ (out[(size_t) n], in[(size_t) n - 100]) << n;
            // One sample before the fade-in completes, the gain is still (fade - 1) / fade, so
            // some dry signal remains.
            EXPECT_NE (out[(size_t) refillEnd + fade - 2], in[(size_t) refillEnd + fade - 102]);
            EXPECT_EQ (delay.duckState, 0);
            duckedDelayFree (delay);
        }
}

TEST (DuckedDelay, RequestsClampToCapacityAndARequestDuringAChangeWaits)
{
    DuckedDelay delay;
    duckedDelayInit (delay, 500, 48000.0f, 1.0f);
    duckedDelaySetLength (delay, 5000);
    EXPECT_EQ (delay.requestedLength, 500);
    duckedDelaySetLength (delay, -4);
    EXPECT_EQ (delay.requestedLength, 0);

    duckedDelaySetLength (delay, 50);
    auto in = countingInput (960 * 2);
    runDucked (delay, in, 64); // mid-change
    duckedDelaySetLength (delay, 200);
    // After 1920 samples the change to 50 is still fading in: the fade-out took 960, the block
    // ended at 1024 and the refill at 1074. The new request is kept aside until this change is
    // done.
    EXPECT_EQ (delay.pendingLength, 50);

    in = countingInput (20000);
    const auto out = runDucked (delay, in, 64);
    EXPECT_EQ (delay.length, 200);
    // The last index is size - 1, and 200 samples earlier is size - 201.
    EXPECT_EQ (out.back(), in[in.size() - 201]);
    duckedDelayFree (delay);
}

TEST (DuckedDelay, ProcessDoesNotAllocate)
{
    DuckedDelay delay;
    duckedDelayInit (delay, 1000, 48000.0f, 1.0f);
    duckedDelaySetLength (delay, 300);
    std::vector<float> in (512, 0.5f), out (512);
    {
        ScopedAllocationCounter counter;
        // Eight blocks make 4096 samples, enough for the whole change, which ends at 1024 + 300 +
        // 960 = 2284.
        for (int b = 0; b < 8; ++b)
            duckedDelayProcess (delay, in.data(), out.data(), 512);
        EXPECT_EQ (counter.count(), 0);
    }
    duckedDelayFree (delay);
}
