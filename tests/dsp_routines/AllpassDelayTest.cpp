/*
 * Checks a fractional delay line by the delay it really gives. A request in samples becomes a
 * fixed-point position and a filter coefficient, and measuredDelay recovers the result from the
 * phase of a sine. Each line is initialised before processing and freed by hand.
 */
#include "dsp_routines/AllpassDelay.h"

#include "FilterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The delay in samples of a low sine through the line, from the phase of a least-squares fit.
double measuredDelay (AllpassDelay& delay, float delaySamples, double frequency, double sampleRate)
{
    const int n = 24000;
    const auto in = filter_test::sine (frequency, sampleRate, n);
    std::vector<float> out ((size_t) n);
    for (int start = 0; start < n; start += 64)
        allpassDelayProcess (delay, in.data() + start, out.data() + start, std::min (64, n - start), 1.0f / 64, delaySamples);

    // Correlate the second half with sine and cosine at the frequency: the phase lag.
    double s = 0, c = 0;
    const double w = 2.0 * filter_test::pi * frequency / sampleRate;
    // Skips the start-up; at 200 Hz and 48 kHz the remaining 12,000 samples are 50 whole periods,
    // so sine and cosine do not leak into each other.
    for (int t = n / 2; t < n; ++t)
    {
        s += out[(size_t) t] * std::sin (w * t);
        c += out[(size_t) t] * std::cos (w * t);
    }
    // The phase is unambiguous only up to half a period, 120 samples in the test below, which
    // covers the 100-sample maximum.
    return -std::atan2 (c, s) / w;
}
} // namespace

TEST (AllpassDelay, SettledRequestSplitsIntoIntegerAndFraction)
{
    AllpassDelay delay;
    allpassDelayInit (delay, 100.0f);
    EXPECT_EQ (delay.indexMask, 127);
    EXPECT_EQ (delay.delayShift, 24);

    float x = 0.0f, y = 0.0f;
    allpassDelayProcess (delay, &x, &y, 1, 1.0f, 10.3f);
    EXPECT_EQ (delay.delayFixed >> delay.delayShift, 10);
    // The 0.3 is not in this fraction: at fraction 0 the allpass coefficient 0.539 already delays
    // low frequencies by 0.461 / 1.539, about 0.3 samples.
    EXPECT_EQ ((std::uint32_t) delay.delayFixed & delay.fractionMask, 0u);
    const float fraction = (float) ((std::uint32_t) delay.delayFixed & delay.fractionMask) * delay.fractionScale;
    EXPECT_EQ ((0.369f * fraction - 1.037f) * fraction + 0.539f, 0.539f);
    allpassDelayFree (delay);
}

TEST (AllpassDelay, MeasuredDelayFollowsTheRequestAcrossTheRange)
{
    for (const float request : { 0.3f, 0.75f, 1.5f, 2.25f, 7.9f, 10.3f, 33.6f, 99.0f, 250.0f })
    {
        AllpassDelay delay;
        allpassDelayInit (delay, 100.0f);
        const double expected = std::fmin (request, 100.0f);
        EXPECT_NEAR (measuredDelay (delay, request, 200.0, 48000.0), expected, 0.03) << request;
        allpassDelayFree (delay);
    }
}

TEST (AllpassDelay, ProcessDoesNotAllocate)
{
    AllpassDelay delay;
    allpassDelayInit (delay, 1000.0f);
    std::vector<float> x (512, 0.5f), y (512);
    {
        // Opened after the setup, whose own allocations must not count.
        ScopedAllocationCounter counter;
        allpassDelayProcess (delay, x.data(), y.data(), 512, 1.0f / 512, 300.5f);
        EXPECT_EQ (counter.count(), 0);
    }
    allpassDelayFree (delay);
}
