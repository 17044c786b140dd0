/*
 * Tests a sampler that plays a prepared buffer at a variable rate: accuracy at rate 1, stopping at
 * both ends, looping, rate ramps and the absence of allocations. A test builds a Sampler, runs its
 * source through prepared, then calls samplerRead block by block. The order matters, because
 * position and rate live in the sampler between calls: a start of 0 or more sets the position, and
 * -1 continues from where the last block ended.
 */
#include "dsp_routines/SincSampler.h"

#include "FilterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Ties samplerInit and samplerFree to a scope, so the sampler is also freed when a fatal assertion
// leaves the test early.
struct Sampler
{
    SincSampler sampler;
    Sampler() { samplerInit (sampler); }
    ~Sampler() { samplerFree (sampler); }
};

// A prepared copy of source with the 16 samples of headroom.
std::vector<float> prepared (SincSampler& sampler, const std::vector<float>& source, int loopLength, float sampleRate)
{
    // Preparation works in place, so it gets a copy and the source stays intact as the reference.
    std::vector<float> buffer (source);
    buffer.resize (source.size() + 16, 0.0f);
    // The length passed is the source's own, without the headroom; a loopLength of 0 goes with
    // reads that don't loop.
    samplerPrepareBuffer (sampler, buffer.data(), (int) source.size(), loopLength, sampleRate);
    return buffer;
}
} // namespace

TEST (SincSampler, RateOneReproducesTheSource)
{
    for (const float sampleRate : { 44100.0f, 48000.0f, 96000.0f })
        for (const double frequency : { 100.0, 1000.0, 5000.0, 12000.0 })
        {
            Sampler s;
            const auto source = filter_test::sine (frequency, sampleRate, 4000, 0.8);
            const auto buffer = prepared (s.sampler, source, 0, sampleRate);
            std::vector<float> out (4000);
            int result = samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, 1.0f, 4000, 0, 0.0f);
            // 4000 is 62 * 64 + 32, so the last block is short yet still passes 1 / 64; with the
            // rate constant there is no change to spread over it. Another result than 0 ends the
            // loop, and the zeros left in out then fail the comparison.
            for (int start = 64; start < 4000 && result == 0; start += 64)
                result = samplerRead (s.sampler, out.data() + start, buffer.data(), std::min (64, 4000 - start), 1.0f / 64, 1.0f, 4000, -1, 0.0f);

            // Within the lift's passband accuracy, sample for sample (past the filter's start-up).
            float largest = 0.0f;
            // Leaves out 20 samples at each end, where the filter reaches beyond the source.
            for (size_t n = 20; n < 3980; ++n)
                largest = std::fmax (largest, std::fabs (out[n] - source[n]));
            EXPECT_LT (largest, 0.8f * 0.03f) << sampleRate << " " << frequency;
        }
}

TEST (SincSampler, StopsAtTheEndWithZerosAndReturnsOne)
{
    Sampler s;
    const auto source = filter_test::sine (1000.0, 48000.0, 100, 0.5);
    const auto buffer = prepared (s.sampler, source, 0, 48000.0f);
    std::vector<float> out (64, 1.0f);

    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, 1.0f, 100, 0, 0.0f), samplerPlaying);
    // The position reaches limit (end + 4 samples) at output sample 100: the 37th of this block.
    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, 1.0f, 100, -1, 0.0f), samplerStoppedAtEnd);
    // Index 35 is output sample 99, the last one before the stop.
    EXPECT_NE (out[35], 0.0f);
    for (int n = 36; n < 64; ++n)
        EXPECT_EQ (out[(size_t) n], 0.0f) << n;

    // A stopped reader stays stopped, and plays again backwards.
    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, 1.0f, 100, -1, 0.0f), samplerStoppedAtEnd);
    // The call that turns the rate round still reports the stop; only the next one plays.
    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f, -1.0f, 100, -1, 0.0f), samplerStoppedAtEnd);
    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, -1.0f, 100, -1, 0.0f), samplerPlaying);
    EXPECT_NE (out[10], 0.0f);
}

TEST (SincSampler, StopsBeforeTheBeginningAndReturnsMinusOne)
{
    Sampler s;
    const auto source = filter_test::sine (1000.0, 48000.0, 100, 0.5);
    const auto buffer = prepared (s.sampler, source, 0, 48000.0f);
    // Preset to 1, so a sample that was never written can't pass for a zero.
    std::vector<float> out (64, 1.0f);

    // From sample 10 backwards: positions 14, 13, ... 0 are read; -1 stops.
    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, -1.0f, 100, 10, 0.0f), samplerStoppedBeforeStart);
    // Start 10 corresponds to position 14, four samples ahead, yet the first output is source
    // sample 10.
    EXPECT_NEAR (out[0], source[10], 0.03f);
    // Positions 14 down to 0 make 15 outputs, so silence begins at index 15.
    for (int n = 15; n < 64; ++n)
        EXPECT_EQ (out[(size_t) n], 0.0f) << n;

    // A forward rate restarts it from position 0.
    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f, 1.0f, 100, -1, 0.0f), samplerStoppedBeforeStart);
    EXPECT_EQ (s.sampler.position, 0);
    EXPECT_EQ (samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, 1.0f, 100, -1, 0.0f), samplerPlaying);
}

TEST (SincSampler, LoopWrapsSeamlessly)
{
    // Twenty samples per cycle: a loop of 20 continues the sine past the buffer's end.
    Sampler s;
    // 48000 / 2400 = 20 samples per cycle, so jumping back by 20 lands on the same phase.
    const auto source = filter_test::sine (2400.0, 48000.0, 200, 0.7);
    const auto buffer = prepared (s.sampler, source, 20, 48000.0f);
    std::vector<float> out (1000);
    // 1000 outputs from a source of 200 need many wraps, and the reader must never report a stop.
    for (int start = 0; start < 1000; start += 64)
        ASSERT_EQ (samplerRead (s.sampler, out.data() + start, buffer.data(), std::min (64, 1000 - start), 1.0f / 64, 1.0f, 200,
                                start == 0 ? 0 : -1, 20.0f),
                   samplerPlaying);

    const auto expected = filter_test::sine (2400.0, 48000.0, 1000, 0.7);
    float largest = 0.0f;
    // Only the start is left out, since a loop has no end to run into.
    for (size_t n = 20; n < 1000; ++n)
        largest = std::fmax (largest, std::fabs (out[n] - expected[n]));
    EXPECT_LT (largest, 0.7f * 0.03f);
}

TEST (SincSampler, RateChangeRampsAcrossTheBlock)
{
    Sampler s;
    // A constant source keeps the output independent of the position, so the test can concentrate
    // on rate and position.
    const std::vector<float> source (10000, 0.25f);
    const auto buffer = prepared (s.sampler, source, 0, 48000.0f);
    std::vector<float> out (64);
    samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, 1.0f, 10000, 0, 0.0f);
    const std::int64_t before = s.sampler.position;

    samplerRead (s.sampler, out.data(), buffer.data(), 64, 1.0f / 64, 2.0f, 10000, -1, 0.0f);
    // 2^32: position and rate are fixed point numbers with 32 fractional bits, so this many units
    // make one sample.
    const double one = 4294967296.0;
    // The stored rate has reached the target, although the last step of the block used 1 + 63/64.
    EXPECT_NEAR ((double) s.sampler.rate / one, 2.0, 1e-6);
    // Rates 1, 1 + 1/64, ... 1 + 63/64 summed: 64 + 31.5 samples.
    EXPECT_NEAR ((double) (s.sampler.position - before) / one, 95.5, 1e-3);
    EXPECT_NEAR (out[63], 0.25f, 0.01f);
}

TEST (SincSampler, ReadDoesNotAllocate)
{
    Sampler s;
    const std::vector<float> source (1000, 0.25f);
    const auto buffer = prepared (s.sampler, source, 100, 48000.0f);
    std::vector<float> out (512);
    // Created after the buffers, so that setting them up isn't counted.
    ScopedAllocationCounter counter;
    samplerRead (s.sampler, out.data(), buffer.data(), 512, 1.0f / 512, 1.5f, 1000, 0, 100.0f);
    // Continues at another rate, so the ramp from 1.5 to 0.7 is covered as well.
    samplerRead (s.sampler, out.data(), buffer.data(), 512, 1.0f / 512, 0.7f, 1000, -1, 100.0f);
    EXPECT_EQ (counter.count(), 0);
}
