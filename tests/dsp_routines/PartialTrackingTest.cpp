#include "dsp_routines/PartialTracking.h"
#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
using routine_test::pi;
constexpr int N = 256, M = N / 2;

struct Frame
{
    std::vector<float> binFreqs = std::vector<float> (M), peakMags = std::vector<float> (M, 0.0f);

    Frame()
    {
        for (int k = 0; k < M; ++k)
            binFreqs[(size_t) k] = (float) k / N;
    }

    Frame& peak (int bin, float frequency)
    {
        binFreqs[(size_t) bin] = frequency;
        peakMags[(size_t) bin] = 1.0f;
        return *this;
    }
};

struct Matched
{
    std::vector<int> bins, tracks;
    std::vector<float> freqs;
};

Matched match (const Frame& frame, std::vector<float> previous)
{
    std::vector<float> trackFreqs (N + 1, -9.0f);
    std::copy (previous.begin(), previous.end(), trackFreqs.begin());
    std::vector<int> outBins (M, -9), outTrack (M, -9);
    int count = (int) previous.size();
    partialMatchPeaks (outBins.data(), outTrack.data(), &count, frame.binFreqs.data(), frame.peakMags.data(), trackFreqs.data(), N);
    return { { outBins.begin(), outBins.begin() + count }, { outTrack.begin(), outTrack.begin() + count }, { trackFreqs.begin(), trackFreqs.begin() + count } };
}

// Least-squares polynomial of the given degree through (u, y), u in [0, 1]; coefficients
// ascending.
std::vector<long double> polyFit (const std::vector<long double>& u, const std::vector<long double>& y, int degree)
{
    const int m = degree + 1;
    std::vector<std::vector<long double>> a ((size_t) m, std::vector<long double> ((size_t) m + 1, 0.0L));
    for (size_t i = 0; i < u.size(); ++i)
        for (int r = 0; r < m; ++r)
        {
            for (int c = 0; c < m; ++c)
                a[(size_t) r][(size_t) c] += std::pow (u[i], r + c);
            a[(size_t) r][(size_t) m] += std::pow (u[i], r) * y[i];
        }
    for (int c = 0; c < m; ++c)
        for (int r = c + 1; r < m; ++r)
        {
            const long double f = a[(size_t) r][(size_t) c] / a[(size_t) c][(size_t) c];
            for (int k = c; k <= m; ++k)
                a[(size_t) r][(size_t) k] -= f * a[(size_t) c][(size_t) k];
        }
    std::vector<long double> coeffs ((size_t) m);
    for (int r = m - 1; r >= 0; --r)
    {
        long double s = a[(size_t) r][(size_t) m];
        for (int c = r + 1; c < m; ++c)
            s -= a[(size_t) r][(size_t) c] * coeffs[(size_t) c];
        coeffs[(size_t) r] = s / a[(size_t) r][(size_t) r];
    }
    return coeffs;
}

long double polynomialAt (const std::vector<long double>& c, long double u, int derivative = 0)
{
    long double sum = 0.0L;
    for (size_t i = (size_t) derivative; i < c.size(); ++i)
    {
        long double term = c[i] * std::pow (u, (long double) i - derivative);
        for (int d = 0; d < derivative; ++d)
            term *= (long double) i - d;
        sum += term;
    }
    return sum;
}

// The phase and amplitude of a synthesised partial, measured from its cosine and its sine
// (the same partial a quarter turn back): unwrapped atan2 and hypot per sample.
struct Measured
{
    std::vector<long double> u, phase, amplitude;
};

Measured measure (const std::vector<float>& c, const std::vector<float>& s)
{
    Measured m;
    long double previous = 0.0L;
    for (size_t k = 0; k < c.size(); ++k)
    {
        long double phase = std::atan2 ((long double) s[k], (long double) c[k]);
        if (k > 0)
            phase += 2.0L * pi * std::round ((previous - phase) / (2.0L * pi));
        previous = phase;
        m.u.push_back ((long double) k / c.size());
        m.phase.push_back (phase);
        m.amplitude.push_back (std::hypot ((long double) c[k], (long double) s[k]));
    }
    return m;
}

long double wrap (long double phase)
{
    return phase - 2.0L * pi * std::floor (phase / (2.0L * pi) + 0.5L);
}
} // namespace

TEST (PartialMatchPeaks, WithoutTracksEveryPeakIsABirthInBinOrder)
{
    Frame frame;
    frame.peak (40, 0.157f).peak (10, 0.04f).peak (90, 0.35f);
    const auto m = match (frame, {});

    EXPECT_EQ (m.bins, (std::vector<int> { 10, 40, 90 }));
    EXPECT_EQ (m.tracks, (std::vector<int> { -1, -1, -1 }));
    EXPECT_EQ (m.freqs, (std::vector<float> { 0.04f, 0.157f, 0.35f }));
}

TEST (PartialMatchPeaks, ContinuationsAndBirthsInterleaveInBinOrder)
{
    // Tracks near bins 20, 50 and 100; the one near 50 finds nothing within 5 %, so the tracks
    // continued are numbered 0 and 1. Peaks at 35 and 120 are new.
    Frame frame;
    frame.peak (21, 21.2f / N).peak (35, 35.0f / N).peak (58, 58.0f / N).peak (100, 99.6f / N).peak (120, 120.0f / N);
    const auto m = match (frame, { 20.5f / N, 50.0f / N, 100.2f / N });

    EXPECT_EQ (m.bins, (std::vector<int> { 21, 35, 58, 100, 120 }));
    EXPECT_EQ (m.tracks, (std::vector<int> { 0, -1, -1, 1, -1 }));
    EXPECT_EQ (m.freqs[3], 99.6f / N);
}

TEST (PartialMatchPeaks, OfTwoTracksCompetingForOnePeakTheNearerKeepsIt)
{
    // Tracks at 0.39 and 0.40 both see peak p (bin 101) and q (bin 102, at 0.4001). When p is
    // nearer the second track, the first leaves it alone although the second then prefers q,
    // so p is born anew; when p is nearer the first track, the first continues into it.
    for (const auto& [p, expectedTracks] : { std::pair { 0.3975f, std::vector<int> { -1, 0 } }, std::pair { 0.3935f, std::vector<int> { 0, 1 } } })
    {
        Frame frame;
        frame.peak (101, p).peak (102, 0.4001f);
        const auto m = match (frame, { 0.39f, 0.40f });

        EXPECT_EQ (m.bins, (std::vector<int> { 101, 102 })) << p;
        EXPECT_EQ (m.tracks, expectedTracks) << p;
    }

    // A single contested peak goes to one track only.
    Frame single;
    single.peak (101, 0.3985f);
    const auto one = match (single, { 0.39f, 0.40f });
    EXPECT_EQ (one.bins, (std::vector<int> { 101 }));
    EXPECT_EQ (one.tracks, (std::vector<int> { 0 }));

    // The first track falls back on the peak its nearest one displaced: it scans 0.388 first,
    // then 0.3965 displaces it (nearer, but nearer still to the track at 0.40), so 0.39 takes
    // 0.388 and 0.40 takes 0.3965.
    Frame frame;
    frame.peak (99, 0.388f).peak (102, 0.3965f);
    const auto m = match (frame, { 0.39f, 0.40f });
    EXPECT_EQ (m.bins, (std::vector<int> { 99, 102 }));
    EXPECT_EQ (m.tracks, (std::vector<int> { 0, 1 }));
}

TEST (PartialMatchPeaks, TracksOutOfBinOrderNeverListABinTwice)
{
    Frame frame;
    for (int bin = 10; bin < M; bin += 10)
        frame.peak (bin, (float) bin / N);

    const auto m = match (frame, { 100.0f / N, 30.0f / N, 60.0f / N, 0.0f, 2.0f });

    EXPECT_EQ (m.bins.size(), 12u);
    EXPECT_EQ (std::set<int> (m.bins.begin(), m.bins.end()).size(), m.bins.size());
}

TEST (PartialSynthesizeCubic, MeetsTheEndpointFrequenciesAmplitudesAndPhases)
{
    constexpr int n = 512;
    constexpr float f0 = 0.02f, f1 = 0.035f, a0 = 0.3f, a1 = 0.9f, phase0 = 1.0f, phase1 = -2.5f;
    std::vector<float> c (n, 0.0f), s (n, 0.0f);
    partialSynthesizeCubic (c.data(), n, f0, f1, a0, a1, phase0, phase1);
    partialSynthesizeCubic (s.data(), n, f0, f1, a0, a1, phase0 - (float) (pi / 2), phase1 - (float) (pi / 2));

    const auto m = measure (c, s);
    const auto phase = polyFit (m.u, m.phase, 3);
    const auto amplitude = polyFit (m.u, m.amplitude, 1);

    EXPECT_NEAR ((double) polynomialAt (phase, 0.0L), phase0, 1e-4);
    EXPECT_NEAR ((double) (polynomialAt (phase, 0.0L, 1) / (2.0L * pi * n)), f0, 1e-6);
    EXPECT_NEAR ((double) (polynomialAt (phase, 1.0L, 1) / (2.0L * pi * n)), f1, 1e-6);
    EXPECT_NEAR ((double) wrap (polynomialAt (phase, 1.0L) - phase1), 0.0, 1e-4);
    // The fewest whole turns: within half a turn of the mean frequency's travel.
    EXPECT_LE (std::fabs ((double) (polynomialAt (phase, 1.0L) - phase0 - pi * n * ((long double) f0 + f1))), (double) pi);

    EXPECT_NEAR ((double) polynomialAt (amplitude, 0.0L), a0, 1e-5);
    EXPECT_NEAR ((double) polynomialAt (amplitude, 1.0L), a1, 1e-5);

    // It adds to what is there.
    std::vector<float> twice = c;
    partialSynthesizeCubic (twice.data(), n, f0, f1, a0, a1, phase0, phase1);
    for (int k = 0; k < n; k += 37)
        EXPECT_FLOAT_EQ (twice[(size_t) k], 2.0f * c[(size_t) k]);
}

TEST (PartialSynthesizeLinear, SweepsTheFrequencyAndReturnsTheEndPhase)
{
    constexpr int n = 400;
    constexpr float f0 = 0.11f, f1 = 0.07f, a0 = 1.0f, a1 = 0.25f, phase0 = -0.6f;
    std::vector<float> c (n, 0.0f), s (n, 0.0f);
    const float end = partialSynthesizeLinear (c.data(), n, f0, f1, a0, a1, phase0);
    EXPECT_NEAR (partialSynthesizeLinear (s.data(), n, f0, f1, a0, a1, phase0 - (float) (pi / 2)), (double) wrap ((long double) end - pi / 2), 1e-5);

    const auto m = measure (c, s);
    const auto phase = polyFit (m.u, m.phase, 2);
    const auto amplitude = polyFit (m.u, m.amplitude, 1);

    EXPECT_NEAR ((double) polynomialAt (phase, 0.0L), phase0, 1e-4);
    EXPECT_NEAR ((double) (polynomialAt (phase, 0.0L, 1) / (2.0L * pi * n)), f0, 1e-6);
    EXPECT_NEAR ((double) (polynomialAt (phase, 1.0L, 1) / (2.0L * pi * n)), f1, 1e-6);
    EXPECT_NEAR ((double) wrap (polynomialAt (phase, 1.0L) - end), 0.0, 1e-4);
    EXPECT_GE (end, (float) -pi);
    EXPECT_LT (end, (float) pi);
    EXPECT_NEAR ((double) polynomialAt (amplitude, 1.0L), a1, 1e-5);

    // At rest: an amplitude ramp from a0 towards a1, phase 0 at the end.
    std::vector<float> ramp (4, 0.0f);
    EXPECT_EQ (partialSynthesizeLinear (ramp.data(), 4, 0.0f, 0.0f, 1.0f, 3.0f, 0.0f), 0.0f);
    EXPECT_EQ (ramp, (std::vector<float> { 1.0f, 1.5f, 2.0f, 2.5f }));
}
