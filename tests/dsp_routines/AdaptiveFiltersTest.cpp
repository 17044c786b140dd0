#include "dsp_routines/AdaptiveFilters.h"

#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using routine_test::pi;

// y[t] = sum h[m] x[t - m], zeros before the signal.
std::vector<float> firOutput (const std::vector<float>& x, const std::vector<float>& h)
{
    std::vector<float> y (x.size());

    for (size_t t = 0; t < x.size(); ++t)
    {
        long double sum = 0.0L;
        for (size_t m = 0; m < h.size() && m <= t; ++m)
            sum += (long double) h[m] * x[t - m];
        y[t] = (float) sum;
    }

    return y;
}

long double wrapPhase (long double phase)
{
    return phase - 2.0L * pi * std::floor (phase / (2.0L * pi) + 0.5L);
}
} // namespace

TEST (AdaptiveNlmsFilter, IdentifiesAnUnknownFirSystemFromNoise)
{
    constexpr int p = 7, n = 6000;
    const std::vector<float> h { 0.8f, -0.4f, 0.25f, 0.1f, -0.05f, 0.3f, 0.0f, -0.2f };
    const auto x = routine_test::randomFloats (n, 31);
    const auto desired = firOutput (x, h);

    std::vector<float> weights (p + 1, 0.0f), history (p, 0.0f), error (n);

    for (int start = 0, size = 1; start < n; start += size, size = size * 7 % 97 + 1)
    {
        const int count = std::min (size, n - start);
        ASSERT_EQ (adaptiveNlmsFilter (error.data() + start, x.data() + start, desired.data() + start, weights.data(), history.data(), count, p, 0.5f), count);
    }

    // weights[0] sits on the oldest sample of the window, so the weights are h reversed.
    for (int i = 0; i <= p; ++i)
        EXPECT_NEAR (weights[(size_t) i], h[(size_t) (p - i)], 1e-4f) << i;

    EXPECT_NEAR (error[n - 1], 0.0f, 1e-4f);
    // The history holds the last p inputs, oldest first.
    for (int i = 0; i < p; ++i)
        EXPECT_EQ (history[(size_t) i], x[(size_t) (n - p + i)]);
}

TEST (AdaptiveNlmsFilter, StepSizeZeroKeepsTheWeightsAndReportsTheFixedFiltersError)
{
    constexpr int p = 3, n = 5;
    const std::vector<float> x { 0.5f, -1.0f, 0.25f, 2.0f, -0.75f }, desired { 1.0f, 0.0f, -1.0f, 0.5f, 0.25f };
    const std::vector<float> initialWeights { 0.1f, -0.2f, 0.3f, 0.4f };
    auto weights = initialWeights;
    std::vector<float> history { 0.6f, -0.3f, 0.9f }, error (n);

    EXPECT_EQ (adaptiveNlmsFilter (error.data(), x.data(), desired.data(), weights.data(), history.data(), n, p, 0.0f), n);
    EXPECT_EQ (weights, initialWeights);

    const std::vector<float> stream { 0.6f, -0.3f, 0.9f, 0.5f, -1.0f, 0.25f, 2.0f, -0.75f };
    for (int t = 0; t < n; ++t)
    {
        long double estimate = 0.0L;
        for (int i = 0; i <= p; ++i)
            estimate += (long double) initialWeights[(size_t) i] * stream[(size_t) (t + i)];
        EXPECT_NEAR (error[(size_t) t], (double) (desired[(size_t) t] - estimate), 1e-6) << t;
    }

    // A block shorter than the history shifts it.
    EXPECT_EQ (history, (std::vector<float> { 0.25f, 2.0f, -0.75f }));
    float shortError = 0.0f, one = 4.0f, target = 0.0f;
    adaptiveNlmsFilter (&shortError, &one, &target, weights.data(), history.data(), 1, p, 0.0f);
    EXPECT_EQ (history, (std::vector<float> { 2.0f, -0.75f, 4.0f }));
}

TEST (TrackerPhaseLockedLoop, LocksToTheFrequencyAndPhaseOfASine)
{
    for (const auto& [f, phase0] : { std::pair { 0.05L, 0.3L }, std::pair { 0.013L, -2.0L }, std::pair { 0.21L, 1.0L } })
    {
        constexpr int n = 20000;
        constexpr long double amplitude = 0.5L;
        std::vector<float> x (n), out (2 * n);
        for (int t = 0; t < n; ++t)
            x[(size_t) t] = (float) (amplitude * std::cos (2.0L * pi * f * t + phase0));

        float freq = (float) f * 1.04f, phase = 0.0f, lowpass[2] = {};

        for (int start = 0; start < n; start += 256)
            trackerPhaseLockedLoop (x.data() + start, out.data() + 2 * start, std::min (256, n - start), 0.001f, 0.002f, &freq, &phase, lowpass);

        SCOPED_TRACE (::testing::Message() << "frequency " << (double) f);
        EXPECT_NEAR (freq, (double) f, 2e-5);
        // The oscillator's phase at the next sample is the sine's.
        EXPECT_NEAR ((double) wrapPhase (phase - (2.0L * pi * f * n + phase0)), 0.0, 0.02);
        // In phase: I near the amplitude, Q near 0, up to the ripple at twice the frequency that
        // the product filters let through.
        EXPECT_NEAR (out[2 * n - 2], (double) amplitude, 0.03);
        EXPECT_NEAR (out[2 * n - 1], 0.0, 0.05);
        // The state is the last filtered pair; the output adds only a dither far below it.
        EXPECT_NEAR (lowpass[0], out[2 * n - 2], 1e-12);
        EXPECT_NEAR (lowpass[1], out[2 * n - 1], 1e-12);
    }
}

TEST (TrackerPhaseLockedLoop, AnEmptyBlockOnlyWrapsThePhaseAndFrequency)
{
    float freq = 1.25f, phase = 7.0f, lowpass[2] = { 0.5f, -0.5f };
    trackerPhaseLockedLoop (nullptr, nullptr, 0, 0.01f, 0.002f, &freq, &phase, lowpass);

    EXPECT_NEAR (freq, 0.25f, 1e-6f);
    EXPECT_NEAR (phase, 7.0f - 2.0f * (float) pi, 1e-5f);
    EXPECT_EQ (lowpass[0], 0.5f);
    EXPECT_EQ (lowpass[1], -0.5f);
}

TEST (EnvelopeFollow, TheThreeModes)
{
    const std::vector<float> x { 0.5f, -2.0f, 0.0f, 1e-3f, -0.75f };

    // Time constants below 1 follow the target exactly.
    for (const int mode : { 0, 1, 2 })
    {
        std::vector<float> out (x.size());
        float state = 0.3f;
        envelopeFollow (x.data(), out.data(), &state, (int) x.size(), 0.5f, 0.0f, mode);

        for (size_t t = 0; t < x.size(); ++t)
        {
            const float expected = mode == 0   ? std::fabs (x[t]) + 1e-15f
                                   : mode == 1 ? x[t] * x[t] + 1e-15f
                                               : std::sqrt (x[t] * x[t] + 1e-30f);
            EXPECT_EQ (out[t], expected) << "mode " << mode << " sample " << t;
        }
    }

    // Slow constants: mode 1 settles on the mean power of a sine, mode 2 on its RMS, mode 0 on
    // a level between the mean and the peak of |x|.
    constexpr int n = 40000;
    std::vector<float> sine (n), out (n);
    for (int t = 0; t < n; ++t)
        sine[(size_t) t] = (float) (0.8L * std::sin (2.0L * pi * 0.01L * t));

    float power = 0.0f, rms = 0.0f, level = 0.0f;
    envelopeFollow (sine.data(), out.data(), &power, n, 2000.0f, 2000.0f, 1);
    EXPECT_NEAR (power, 0.32f, 0.01f);
    envelopeFollow (sine.data(), out.data(), &rms, n, 2000.0f, 2000.0f, 2);
    EXPECT_NEAR (out[n - 1], 0.8f / std::sqrt (2.0f), 0.01f);
    envelopeFollow (sine.data(), out.data(), &level, n, 2000.0f, 2000.0f, 0);
    EXPECT_NEAR (level, 0.8f * 2.0f / (float) pi, 0.01f);

    // Attack and release apart: a step up rises by 1/attack of the gap, a step down falls by
    // 1/release.
    const std::vector<float> step { 1.0f, 1.0f, 0.0f };
    std::vector<float> stepOut (3);
    float envelope = 0.0f;
    envelopeFollow (step.data(), stepOut.data(), &envelope, 3, 4.0f, 10.0f, 0);
    EXPECT_NEAR (stepOut[0], 0.25f, 1e-7f);
    EXPECT_NEAR (stepOut[1], 0.4375f, 1e-7f);
    EXPECT_NEAR (stepOut[2], 0.4375f * 0.9f, 1e-7f);
}
