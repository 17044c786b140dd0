/*
 * Runs the one-pole low-pass and high-pass routines on sines, constants, single samples and long
 * silence, and compares the results with closed-form values. Each test initialises a filter for a
 * sample rate and lowest cutoff before processing. It then judges either the samples, which are
 * filtered in place, or the coefficient and state that processing leaves in the filter.
 */
#include "dsp_routines/OnePoleFilter.h"

#include "FilterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float lowestOnePoleCutoff = 20.0f;

// The frequency a cutoff control maps to: gc^2 = 2 f / sampleRate.
double mappedCornerFrequency (const OnePoleFilter& filter, float sampleRate, float cutoff)
{
    // At cutoff 0 the exponent vanishes and gc is gMin: with a lowest cutoff of 20 Hz at 48 kHz,
    // gc^2 is 0.000833 and the result is 20 Hz again.
    const double gc = filter.gMin * std::exp ((double) filter.logSpan * cutoff);
    return gc * gc * sampleRate / 2.0;
}

void runOnePole (OnePoleFilter& filter, std::vector<float>& x, float cutoff, bool highpass)
{
    filter_test::inBlocks (x, 64, [&] (float* b, int n)
                           { highpass ? onePoleHighpass (filter, b, n, 1.0f / 64, cutoff) : onePoleLowpass (filter, b, n, 1.0f / 64, cutoff); });
}
} // namespace

TEST (OnePoleFilter, GainAtTheMappedCutoffFollowsTheTangentLaw)
{
    for (const float sampleRate : { 44100.0f, 48000.0f, 96000.0f })
        for (const float cutoff : { 0.2f, 0.5f, 0.8f })
            for (const bool highpass : { false, true })
            {
                OnePoleFilter filter;
                highpass ? onePoleInitHighpass (filter, sampleRate, lowestOnePoleCutoff) : onePoleInitLowpass (filter, sampleRate, lowestOnePoleCutoff);
                // One block of silence brings the coefficient to its value for this cutoff without
                // feeding signal into the state, so the coefficient can be read below.
                std::vector<float> settle (64, 0.0f);
                runOnePole (filter, settle, cutoff, highpass);

                // The squared coefficient G is the trapezoidal gain tan (w) / (1 + tan (w)): the filter's
                // corner lies where tan (pi f / rate) = G / (1 - G). The polynomial in gc only
                // approximates that law: mid-range corners sit up to about 6 % below the mapped frequency.
                const double gain = (double) filter.coefficient * filter.coefficient;
                // Inverts that law: G = 0.5 gives tan (w) = 1, a corner at a quarter of the sample
                // rate.
                const double corner = std::atan (gain / (1.0 - gain)) * sampleRate / filter_test::pi;
                EXPECT_NEAR (corner / mappedCornerFrequency (filter, sampleRate, cutoff), 1.0, 0.07) << sampleRate << " " << cutoff;

                for (const double f : { corner, corner / 3.0 })
                {
                    auto x = filter_test::sine (f, sampleRate, (int) sampleRate / 2);
                    // Both frequencies start from the same settled filter, so neither measurement
                    // sees the coefficient moving or the other's tail.
                    OnePoleFilter copy = filter;
                    runOnePole (copy, x, cutoff, highpass);
                    // t is 1 at the corner, where both responses are 0.707. At a third of a low
                    // corner it is near 1/3: about 0.95 low-pass and 0.32 high-pass.
                    const double t = std::tan (filter_test::pi * f / sampleRate) / std::tan (filter_test::pi * corner / sampleRate);
                    const double expected = highpass ? t / std::sqrt (1.0 + t * t) : 1.0 / std::sqrt (1.0 + t * t);
                    EXPECT_NEAR (filter_test::settledGain (x, f, sampleRate), expected, 0.002 * expected)
                        << sampleRate << " " << cutoff << " " << highpass << " " << f;
                }
            }
}

TEST (OnePoleFilter, ConstantInputSettles)
{
    for (const bool highpass : { false, true })
    {
        OnePoleFilter filter;
        onePoleInitLowpass (filter, 48000.0f, lowestOnePoleCutoff);
        std::vector<float> x (48000, 0.75f);
        runOnePole (filter, x, 0.3f, highpass);
        EXPECT_NEAR (x.back(), highpass ? 0.0f : 0.75f, 1e-5f) << highpass;
    }
}

TEST (OnePoleFilter, CoefficientRangeEnds)
{
    OnePoleFilter filter;
    onePoleInitLowpass (filter, 48000.0f, lowestOnePoleCutoff);
    std::vector<float> x (1, 0.0f);

    // With one sample and a reciprocal length of 1, the coefficient reaches its target within this
    // single call.
    onePoleLowpass (filter, x.data(), 1, 1.0f, 1.0f);
    EXPECT_NEAR (filter.coefficient * filter.coefficient, 0.99f, 0.01f);

    onePoleLowpass (filter, x.data(), 1, 1.0f, 0.0f);
    const float gc = filter.gMin; // expApprox32 (0) is within 1e-4 of 1
    EXPECT_NEAR (gc * gc, 0.000833f, 1e-6f);
    EXPECT_NEAR (filter.coefficient, ((std::pow (gc, 8.0f) * 0.10023925f - 0.35355338f) * gc + 1.2533141f) * gc, 1e-5f);
}

TEST (OnePoleFilter, LongSilenceAfterNoiseHoldsNoSubnormals)
{
    OnePoleFilter filter;
    onePoleInitLowpass (filter, 48000.0f, lowestOnePoleCutoff);
    // A tenth of a second of noise, then 9.9 s of zeros at the lowest cutoff, where the state
    // decays slowest. Plain decay near 20 Hz over that time would still carry it below the normal
    // float range.
    auto x = routine_test::randomFloats (4800, 11);
    x.resize (480000, 0.0f);
    runOnePole (filter, x, 0.0f, false);
    EXPECT_NE (std::fpclassify (filter.state), FP_SUBNORMAL);
    EXPECT_LT (std::fabs (filter.state), 1e-12f);
}

TEST (OnePoleFilter, ProcessDoesNotAllocate)
{
    OnePoleFilter filter;
    onePoleInitHighpass (filter, 48000.0f, lowestOnePoleCutoff);
    std::vector<float> x (512, 0.25f);
    ScopedAllocationCounter counter;
    onePoleHighpass (filter, x.data(), 512, 1.0f / 512, 0.5f);
    onePoleLowpass (filter, x.data(), 512, 1.0f / 512, 0.5f);
    EXPECT_EQ (counter.count(), 0);
}
