#include "dsp_routines/PitchEstimation.h"

#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using routine_test::pi;

// Five harmonics falling as 1/k with scattered phases, decaying by e^-decay over the block
// like a plucked note, plus Gaussian noise.
std::vector<float> harmonicTone (int n, long double period, long double decay, float noise, unsigned seed)
{
    std::mt19937 rng (seed);
    std::normal_distribution<float> gauss (0.0f, noise > 0.0f ? noise : 1.0f);
    std::vector<float> x ((size_t) n);

    for (int t = 0; t < n; ++t)
    {
        long double v = 0.0L;
        for (int k = 1; k <= 5; ++k)
            v += std::cos (2.0L * pi * k * t / period + 0.7L * k * k) / k;
        x[(size_t) t] = (float) (v * std::exp (-decay * t / n)) + (noise > 0.0f ? gauss (rng) : 0.0f);
    }

    return x;
}

// A magnitude spectrum of N/2 bins with a peak of height 1/h at each harmonic h of the
// fundamental bin, spilling a third into each neighbour.
std::vector<float> harmonicSpectrum (int N, long double fundamentalBin, int harmonics)
{
    std::vector<float> m ((size_t) N / 2, 0.0f);

    for (int h = 1; h <= harmonics; ++h)
    {
        const int bin = (int) std::lround (h * fundamentalBin);
        if (bin + 1 >= N / 2)
            break;
        m[(size_t) bin] = 1.0f / h;
        m[(size_t) bin - 1] = m[(size_t) bin + 1] = 1.0f / (3.0f * h);
    }

    return m;
}
} // namespace

TEST (PitchEstimate, EveryMethodFindsThePeriodOfHarmonicTones)
{
    constexpr int n = 2048;

    for (const int method : { 0, 1, 2, 3 })
    {
        for (const long double period : { 25.7L, 41.3L, 60.2L, 97.5L, 143.9L, 301.4L })
        {
            float previousClarity = 2.0f;

            for (const float noise : { 0.0f, 0.1f, 0.15f })
            {
                // Method 1's score is blind to an exponential decay and method 0's to a steady
                // level, so without noise each is fed the tone it can tell from its multiples.
                if (noise == 0.0f && method == 1)
                    continue;

                const auto x = harmonicTone (n, period, noise == 0.0f && method != 0 ? 0.0L : 2.0L, noise, (unsigned) (period * 10));
                const auto [frequency, clarity] = pitchEstimate (x.data(), n, method);
                SCOPED_TRACE (::testing::Message() << "method " << method << " period " << (double) period << " noise " << noise);

                EXPECT_NEAR (1.0f / frequency, (double) period, 0.01 * period);
                EXPECT_LE (clarity, 1.0f);
                // Noise lowers the clarity.
                EXPECT_LT (clarity, previousClarity);
                EXPECT_GT (clarity, noise == 0.0f ? 0.9f : noise < 0.12f ? 0.85f
                                                                         : 0.8f);
                previousClarity = clarity;
            }
        }
    }
}

TEST (PitchEstimate, NoPeakAndNoNegativeLagGivesTheSearchEndWithClarityZero)
{
    // A constant: the autocorrelation only falls, so there is no peak and no negative lag.
    const std::vector<float> constant (64, 0.5f);

    for (const int method : { 0, 1, 2 })
    {
        const auto [frequency, clarity] = pitchEstimate (constant.data(), 64, method);
        EXPECT_EQ (frequency, 1.0f / 32.0f) << method;
        EXPECT_EQ (clarity, 0.0f) << method;
    }
}

TEST (PitchEstimate, APeakAtTheLastSearchedLagIsRefinedInsideTheTables)
{
    // A doublet repeated h - 1 samples later: r is negative at lag 1, and its only positive peak
    // is at h - 1, whose refinement reads the energies at lag h.
    constexpr int n = 64, h = n / 2;
    std::vector<float> x (n, 0.0f);
    x[0] = x[h - 1] = 1.0f;
    x[1] = x[h] = -0.5f;

    for (const int method : { 0, 1, 2 })
    {
        const auto [frequency, clarity] = pitchEstimate (x.data(), n, method);
        EXPECT_NEAR (1.0f / frequency, h - 1.0f, 0.5f) << method;
        EXPECT_GT (clarity, 0.0f) << method;
    }
}

TEST (PitchEstimate, AClearTroughLimitsTheSearchToAFifthBeyondIt)
{
    // A weak subharmonic makes 2P the true period, and the difference function's trough there
    // deeper; but the trough at P is already below 0.1, so the search ends at P + 1 + P/5.
    constexpr int n = 2048;
    constexpr long double period = 40.0L;
    std::vector<float> x (n);
    for (int t = 0; t < n; ++t)
        x[(size_t) t] = (float) (std::sin (2.0L * pi * t / period) + 0.1L * std::sin (2.0L * pi * t / (2.0L * period)));

    const auto [frequency, clarity] = pitchEstimate (x.data(), n, 3);
    EXPECT_NEAR (1.0f / frequency, (double) period, 0.5);
    EXPECT_GT (clarity, 0.9f);
}

TEST (PitchEstimate, TooShortGivesNothing)
{
    const float x[3] = { 1.0f, -1.0f, 1.0f };
    for (const int n : { -1, 0, 1, 3 })
    {
        const auto [frequency, clarity] = pitchEstimate (x, n, 0);
        EXPECT_EQ (frequency, 0.0f);
        EXPECT_EQ (clarity, 0.0f);
    }
}

TEST (PitchCorrectOctave, KeepsARightEstimateAndLiftsOneOrTwoOctavesTooLow)
{
    constexpr int N = 2048;
    for (const long double bin : { 12.4L, 30.0L, 51.7L })
    {
        const auto magnitudes = harmonicSpectrum (N, bin, 12);
        const int fundamental = (int) std::lround (bin);
        // The estimate is relative to the Nyquist frequency: bin / (N / 2).
        const float right = (float) (bin * 2.0L / N);

        EXPECT_EQ (pitchCorrectOctave (magnitudes.data(), N, right), fundamental) << (double) bin;
        EXPECT_EQ (pitchCorrectOctave (magnitudes.data(), N, right / 2.0f), fundamental) << (double) bin;
        EXPECT_EQ (pitchCorrectOctave (magnitudes.data(), N, right / 4.0f), fundamental) << (double) bin;
    }

    // Beyond the spectrum from the first harmonic on: the last bin.
    const std::vector<float> flat (N / 2, 1.0f);
    EXPECT_EQ (pitchCorrectOctave (flat.data(), N, 1.2f), N / 2 - 1);
}

TEST (PitchInharmonicity, RecoversTheStretchOfAStretchedSeries)
{
    constexpr int N = 4096, nHarm = 12;
    constexpr long double f0 = 0.01L;

    for (const long double B : { 0.0L, 1e-4L, 4e-4L })
    {
        std::vector<float> magnitudes (N / 2, 0.0f), binFreqs (N / 2);
        for (int k = 0; k < N / 2; ++k)
            binFreqs[(size_t) k] = (float) k / N;

        std::vector<int> expectedBins;
        for (int h = 1; h <= nHarm; ++h)
        {
            const long double f = h * f0 * (1.0L + B * (h * h - 1));
            const int bin = (int) std::lround (f * N);
            magnitudes[(size_t) bin] = 1.0f / h;
            magnitudes[(size_t) bin + 1] = 0.2f / h;
            binFreqs[(size_t) bin] = (float) f;
            expectedBins.push_back (bin);
        }

        std::vector<int> peakBins (nHarm, -1);
        const float stretch = pitchInharmonicity (peakBins.data(), nHarm, magnitudes.data(), binFreqs.data(), N, (float) f0);
        EXPECT_NEAR (stretch, (double) B, 1e-6 + 1e-3 * (double) B);
        EXPECT_EQ (peakBins, expectedBins) << (double) B;
    }
}

TEST (PitchInharmonicity, HarmonicsBeyondTheSpectrumTakeTheLastBin)
{
    constexpr int N = 256;
    std::vector<float> magnitudes (N / 2, 0.0f), binFreqs (N / 2);
    for (int k = 0; k < N / 2; ++k)
        binFreqs[(size_t) k] = (float) k / N;
    magnitudes[40] = 1.0f;
    magnitudes[80] = 0.5f;

    std::vector<int> peakBins (6, -1);
    EXPECT_EQ (pitchInharmonicity (peakBins.data(), 6, magnitudes.data(), binFreqs.data(), N, 40.0f / N), 0.0f);
    EXPECT_EQ (peakBins, (std::vector<int> { 40, 80, 114, 127, 127, 127 }));
}

TEST (PitchZeroCrossingRate, CountsInterpolatedCrossingsBetweenTheFirstAndTheLast)
{
    for (const unsigned seed : { 1u, 2u, 3u })
    {
        const auto x = routine_test::randomFloats (300, seed);
        float last = 0.25f;
        const float rate = pitchZeroCrossingRate (x.data(), &last, 300);

        // Brute force: every sign change of the stream (previous sample first), placed where
        // the straight line between the two samples crosses 0.
        std::vector<long double> positions;
        long double previous = 0.25L;
        for (int t = 0; t < 300; ++t)
        {
            const long double v = x[(size_t) t];
            if (previous * v < 0.0L)
                positions.push_back (t - v / (v - previous));
            previous = v;
        }

        ASSERT_GE (positions.size(), 2u);
        const long double expected = (long double) (positions.size() - 1) / (positions.back() - positions.front());
        EXPECT_NEAR (rate, (double) expected, 1e-5 * (double) expected) << seed;
        EXPECT_EQ (last, x[299]);
    }

    // A sine crosses twice per cycle.
    std::vector<float> sine (1000);
    for (int t = 0; t < 1000; ++t)
        sine[(size_t) t] = (float) std::sin (2.0L * pi * 0.0123L * t + 0.4L);
    float last = 0.0f;
    EXPECT_NEAR (pitchZeroCrossingRate (sine.data(), &last, 1000), 2.0f * 0.0123f, 1e-6f);
}

TEST (PitchZeroCrossingRate, OneCrossingGivesZeroAndStillStoresTheLastSample)
{
    const std::vector<float> x { 0.5f, 0.25f, -0.5f, -1.0f };
    float last = 1.0f;
    EXPECT_EQ (pitchZeroCrossingRate (x.data(), &last, 4), 0.0f);
    EXPECT_EQ (last, -1.0f);

    // The crossing from the previous block counts as the first.
    last = -0.5f;
    EXPECT_NEAR (pitchZeroCrossingRate (x.data(), &last, 4), 6.0f / 11.0f, 1e-6f); // crossings at -0.5 and 4/3
}
