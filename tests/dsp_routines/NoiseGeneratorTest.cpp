/*
 * Checks a noise generator that renders uniform white noise or, in pink mode, passes it through a
 * recursive filter whose memory is w1, w2 and w3. Each test calls noiseInit before anything else,
 * and consecutive render calls continue from the same generator state.
 */
#include "dsp_routines/NoiseGenerator.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Mean square of the first differences against the mean square: near 2 for white noise,
// far lower when low frequencies dominate.
double differenceRatio (const std::vector<float>& x)
{
    // Successive independent samples give E(x[i] - x[i - 1])^2 = 2 E x^2, hence the 2 for white
    // noise. A constant signal gives 0 and an alternating +1, -1 gives 4.
    double squares = 0, differences = 0;
    for (size_t i = 1; i < x.size(); ++i)
    {
        squares += (double) x[i] * x[i];
        differences += ((double) x[i] - x[i - 1]) * ((double) x[i] - x[i - 1]);
    }
    return differences / squares;
}
} // namespace

TEST (NoiseGenerator, WhiteNoiseIsUniformAndLeavesTheFilterAlone)
{
    NoiseGenerator noise;
    noiseInit (noise);
    std::vector<float> out (20000);
    noiseRender (noise, out.data(), (int) out.size());

    for (const float v : out)
    {
        ASSERT_GE (v, -1.0f);
        ASSERT_LT (v, 1.0f);
    }
    EXPECT_NEAR (differenceRatio (out), 2.0, 0.1);
    EXPECT_EQ (noise.w1, 0.0f);
    EXPECT_EQ (noise.w2, 0.0f);
    EXPECT_EQ (noise.w3, 0.0f);
}

TEST (NoiseGenerator, PinkNoiseFallsTowardsHighFrequencies)
{
    NoiseGenerator noise;
    noiseInit (noise);
    noiseSetPink (noise, 3);
    // A non-zero argument is stored as 1, not kept as given.
    EXPECT_EQ (noise.pinkMode, 1);

    std::vector<float> out (20000);
    for (int start = 0; start < 20000; start += 500)
        noiseRender (noise, out.data() + start, 500);
    EXPECT_LT (differenceRatio (out), 0.5);
    EXPECT_NE (noise.w1, 0.0f);

    noiseSetPink (noise, 0);
    EXPECT_EQ (noise.pinkMode, 0);
}

TEST (NoiseGenerator, PinkFilterMatchesItsDifferenceEquation)
{
    NoiseGenerator noise;
    noiseInit (noise);
    std::vector<float> x { 1.0f, -0.5f, 0.25f, 0.0f, 0.75f, -1.0f, 0.0f, 0.0f };
    std::vector<float> y = x;
    // The split into 3 and 5 samples checks that the filter memory carries over between calls.
    noisePinkFilter (noise, y.data(), 3);
    noisePinkFilter (noise, y.data() + 3, 5);

    long double w1 = 0, w2 = 0, w3 = 0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        const long double w = x[n] + 2.479309L * w1 - 1.9850127L * w2 + 0.5056004L * w3;
        EXPECT_NEAR (y[n], 0.57735L * w - 1.093526L * w1 + 0.553428L * w2 - 0.035872L * w3, 1e-5L) << n;
        // The oldest value must be shifted first, or w1 would be overwritten before w2 received
        // it. For inputs 1 and -0.5, w is 1 and then 1.979309, giving outputs 0.57735 and about
        // 0.0492.
        w3 = w2, w2 = w1, w1 = w;
    }
}

TEST (NoiseGenerator, ZeroCountWritesNothingAndRenderDoesNotAllocate)
{
    NoiseGenerator noise;
    noiseInit (noise);
    noiseSetPink (noise, 1);
    float untouched = 42.0f;
    noiseRender (noise, &untouched, 0);
    EXPECT_EQ (untouched, 42.0f);
    EXPECT_EQ (noise.w1, 0.0f);

    std::vector<float> out (512);
    // The counter starts after the vector exists, so the vector's own allocation is not counted.
    ScopedAllocationCounter counter;
    noiseRender (noise, out.data(), 512);
    EXPECT_EQ (counter.count(), 0);
}
