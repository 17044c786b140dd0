/*
 * Checks a two-input multiplier on sines and constants: the product must hold the sum and
 * difference frequencies but neither input frequency, and a constant offset must not get through.
 * Signals are fed in blocks to one initialised object, whose state runs on across the calls, and
 * levels are measured on the settled output.
 */
#include "dsp_routines/RingModulator.h"

#include "FilterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

TEST (RingModulator, TwoSinesGiveSumAndDifference)
{
    for (const float sampleRate : { 44100.0f, 48000.0f, 96000.0f })
    {
        RingModulator ring;
        ringModInit (ring, sampleRate);
        const int n = (int) sampleRate;
        const auto a = filter_test::sine (1000.0, sampleRate, n);
        const auto b = filter_test::sine (300.0, sampleRate, n);
        std::vector<float> out ((size_t) n);
        // 44100 is not a multiple of 64, so the last block there has just 4 samples.
        for (int start = 0; start < n; start += 64)
            ringModProcess (ring, a.data() + start, b.data() + start, out.data() + start, std::min (64, n - start));

        // sin a sin b = (cos (a - b) - cos (a + b)) / 2; the two-sample averages cut a little at 1.3 kHz.
        EXPECT_NEAR (filter_test::settledGain (out, 700.0, sampleRate), 0.5, 0.01) << sampleRate;
        EXPECT_NEAR (filter_test::settledGain (out, 1300.0, sampleRate), 0.5, 0.02) << sampleRate;
        // Neither input may leak through; either would appear here at its own frequency.
        EXPECT_LT (filter_test::settledGain (out, 1000.0, sampleRate), 1e-3) << sampleRate;
        EXPECT_LT (filter_test::settledGain (out, 300.0, sampleRate), 1e-3) << sampleRate;
    }
}

TEST (RingModulator, ConstantCarrierPassesTheModulatorWithoutItsDc)
{
    RingModulator ring;
    ringModInit (ring, 48000.0f);
    auto a = filter_test::sine (200.0, 48000.0, 96000, 0.5);
    for (auto& v : a)
        v += 0.4f;
    const std::vector<float> ones (a.size(), 1.0f);
    std::vector<float> out (a.size());
    // 96000 is 750 x 128, so there is no shorter last block to handle.
    for (size_t start = 0; start < a.size(); start += 128)
        ringModProcess (ring, a.data() + start, ones.data() + start, out.data() + start, 128);

    // The first second is skipped while the offset decays. The rest spans 200 whole cycles of the
    // sine, which average to zero, so the mean shows the remaining offset alone.
    const double mean = std::accumulate (out.begin() + 48000, out.end(), 0.0) / 48000.0;
    EXPECT_NEAR (mean, 0.0, 1e-3);
    EXPECT_NEAR (filter_test::settledGain (out, 200.0, 48000.0), 0.5, 0.01);
}

TEST (RingModulator, ProcessDoesNotAllocate)
{
    RingModulator ring;
    ringModInit (ring, 48000.0f);
    std::vector<float> x (512, 0.25f), out (512);
    ScopedAllocationCounter counter;
    ringModProcess (ring, x.data(), x.data(), out.data(), 512);
    EXPECT_EQ (counter.count(), 0);
}
