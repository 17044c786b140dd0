#include "dsp_routines/SpectralAnalysis.h"
#include "dsp_routines/WindowFunctions.h"

#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
using routine_test::pi;

struct PreparedWindow
{
    std::vector<float> window, freqWindow, timeWindow;
    float correction[4] = {};

    PreparedWindow (void (*shape) (float*, int), int N)
        : window ((size_t) N + 1)
        , freqWindow ((size_t) N + 1)
        , timeWindow ((size_t) N + 1)
    {
        shape (window.data(), N + 1);
        spectralWindowPrepare (window.data(), freqWindow.data(), timeWindow.data(), correction, N);
    }
};

struct Analysis
{
    std::vector<float> frame, freq, peak, time;
};

Analysis analyse (std::vector<float> frame, const PreparedWindow& w, bool withFreq, bool withTime = false)
{
    const int N = (int) frame.size();
    Analysis result { std::move (frame), std::vector<float> ((size_t) N), std::vector<float> ((size_t) N / 2), std::vector<float> ((size_t) N) };
    std::vector<float> work ((size_t) N);
    spectralPeakPick (result.frame.data(), withFreq ? result.freq.data() : nullptr, result.peak.data(),
                      withTime ? result.time.data() : nullptr, N, w.window.data(), w.freqWindow.data(),
                      w.timeWindow.data(), work.data(), w.correction);
    return result;
}

std::vector<float> cosine (int N, long double amplitude, long double bin, long double phase)
{
    std::vector<float> x ((size_t) N);

    for (int t = 0; t < N; ++t)
        x[(size_t) t] = (float) (amplitude * std::cos (2.0L * pi * bin * t / N + phase));

    return x;
}

struct SpectrumWindow
{
    const char* name;
    void (*shape) (float*, int);
};

// Reassignment differentiates the window, so it wants windows that fall to 0 at both ends.
const SpectrumWindow windows[] = { { "Hann", windowHann }, { "Blackman", windowBlackman }, { "BlackmanHarris4", windowBlackmanHarris4 } };
} // namespace

TEST (SpectralWindowPrepare, NormalisesAndDerivesTheReassignmentWindows)
{
    constexpr int N = 256;
    const PreparedWindow w (windowHann, N);

    long double sum = 0.0L;
    for (int i = 0; i < N; ++i)
        sum += w.window[(size_t) i];
    EXPECT_NEAR ((double) sum, 1.0, 1e-6);

    // Hann over N + 1 points: w (n) = s (1 - cos (2 pi n / N)) / 2 with s the normalisation, so
    // -w'(n) / (2 pi) = -s sin (2 pi n / N) / (2 N) per sample.
    const long double scale = 2.0L / N;
    for (int i = 2; i < N - 1; i += 17)
    {
        const long double expected = -scale * std::sin (2.0L * pi * i / N) / (2.0L * N);
        EXPECT_NEAR (w.freqWindow[(size_t) i], (double) expected, 1e-4 * scale / N) << i;
        EXPECT_NEAR (w.timeWindow[(size_t) i], (double) ((-0.5L + (long double) i / N) * w.window[(size_t) i]), 1e-9) << i;
    }

    // The correction is the main lobe's loss: 1 + c0 + c1 + c2 + c3 is the loss a whole bin
    // away, which for Hann is exactly 2.
    EXPECT_NEAR (1.0f + w.correction[0] + w.correction[1] + w.correction[2] + w.correction[3], 2.0f, 2e-3);
}

TEST (SpectralPeakPick, ReadsTheAmplitudeAndFrequencyOfASinusoidBetweenBins)
{
    constexpr int N = 512;

    for (const auto& named : windows)
    {
        const PreparedWindow w (named.shape, N);

        for (const long double offset : { 0.0L, 0.13L, 0.25L, 0.37L, 0.49L, -0.3L })
        {
            const long double bin = 40.0L + offset, amplitude = 0.7L;
            SCOPED_TRACE (::testing::Message() << named.name << " offset " << (double) offset);

            for (const bool withFreq : { true, false })
            {
                const auto a = analyse (cosine (N, amplitude, bin, 0.4L), w, withFreq);
                const int peak = (int) std::lround (bin);

                // Reassignment finds the offset almost exactly, leaving the fit's own error; the
                // log-parabolic estimate of the offset adds its bias on these windows.
                const double tolerance = withFreq ? 1e-3 : 1e-2;
                EXPECT_NEAR (a.peak[(size_t) peak], (double) amplitude, tolerance * amplitude) << "freqOut " << withFreq;
                EXPECT_EQ (a.peak[(size_t) peak + 1], 0.0f);
                EXPECT_EQ (a.peak[(size_t) peak - 1], 0.0f);

                if (withFreq)
                {
                    EXPECT_NEAR (a.freq[(size_t) peak] * N, (double) bin, 2e-3);
                    EXPECT_EQ (a.freq[(size_t) (N / 2 + peak)], (float) peak / N);
                }
            }
        }
    }
}

TEST (SpectralPeakPick, ReassignsTimeToWhereTheEnergyIs)
{
    constexpr int N = 64;
    const PreparedWindow w (windowHann, N);

    for (const int at : { 20, 32, 41 })
    {
        std::vector<float> impulse ((size_t) N, 0.0f);
        impulse[(size_t) at] = 1.0f;
        const auto a = analyse (impulse, w, false, true);

        for (int k = 1; k < N / 2; ++k)
            EXPECT_NEAR (a.time[(size_t) k], (double) at / N - 0.5, 1e-5) << at << " bin " << k;
    }
}

TEST (SpectralPeakPick, ABinReassignedAWholeBinAwayIsNoPeak)
{
    // Impulses at 0, 2 and 4 of an 8-point frame. The window keeps samples 0 and 4 (spectrum
    // 0, 2, 0, 2: bin 1 is a peak); freqWindow sees only sample 2, and its weight g moves bin 1 by
    // exactly -2 g bins.
    constexpr int N = 8;
    const std::vector<float> frame { 1.0f, 0.0f, 0.5f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f };
    const std::vector<float> window { 1, 0, 0, 0, 1, 0, 0, 0 }, timeWindow (N, 0.0f);
    const float correction[4] = {};

    for (const float g : { 0.5f, -0.5f, 0.4999f, -0.4999f, 0.0f })
    {
        std::vector<float> freqWindow (N, 0.0f);
        freqWindow[2] = g;
        auto spectrum = frame;
        std::vector<float> freq (N), peak (N / 2), work (N);
        spectralPeakPick (spectrum.data(), freq.data(), peak.data(), nullptr, N, window.data(), freqWindow.data(),
                          timeWindow.data(), work.data(), correction);

        const float offset = (freq[1] - freq[N / 2 + 1]) * N;
        EXPECT_NEAR (offset, -2.0f * g, 1e-6f) << g;

        if (std::fabs (g) == 0.5f)
        {
            EXPECT_EQ (std::fabs (offset), 1.0f);
            EXPECT_EQ (peak[1], 0.0f) << "offset " << offset;
        }
        else
        {
            EXPECT_EQ (peak[1], 4.0f) << "offset " << offset; // 2 |X| with no correction
        }
    }
}

TEST (PursuitGreedyDecompose, RecoversASparseMixOfOrthogonalAtoms)
{
    // Four unit atoms of length 4: the rows of a scaled Hadamard matrix, so each step finds one
    // exactly and takes it off whole.
    constexpr int len = 4, numAtoms = 4;
    std::vector<float> atoms ((size_t) len * numAtoms);

    for (int j = 0; j < numAtoms; ++j)
        for (int i = 0; i < len; ++i)
            atoms[(size_t) (j * len + i)] = (std::popcount ((unsigned) (i & j)) & 1) != 0 ? -0.5f : 0.5f;

    std::vector<float> residual ((size_t) len, 0.0f);
    const float weights[numAtoms] = { 0, 3.0f, -5.0f, 0.5f };

    for (int j = 0; j < numAtoms; ++j)
        for (int i = 0; i < len; ++i)
            residual[(size_t) i] += weights[j] * atoms[(size_t) (j * len + i)];

    float amplitudes[4] = {};
    int indices[4] = {};
    pursuitGreedyDecompose (amplitudes, indices, 4, atoms.data(), numAtoms, residual.data(), len);

    EXPECT_EQ (indices[0], 2);
    EXPECT_EQ (amplitudes[0], -5.0f);
    EXPECT_EQ (indices[1], 1);
    EXPECT_EQ (amplitudes[1], 3.0f);
    EXPECT_EQ (indices[2], 3);
    EXPECT_EQ (amplitudes[2], 0.5f);
    EXPECT_EQ (amplitudes[3], 0.0f); // all scores 0: the first atom, with nothing taken off
    EXPECT_EQ (indices[3], 0);

    for (const float r : residual)
        EXPECT_NEAR (r, 0.0f, 1e-6f);
}

TEST (PursuitGreedyDecompose, WithoutAtomsWritesNothingAndReadsNoAtom)
{
    float amplitudes[3] = { 7.0f, 7.0f, 7.0f };
    int indices[3] = { 7, 7, 7 };
    std::vector<float> residual { 1.0f, 2.0f };

    pursuitGreedyDecompose (amplitudes, indices, 3, nullptr, 0, residual.data(), 2);
    pursuitGreedyDecompose (amplitudes, indices, 3, nullptr, -4, residual.data(), 2);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (amplitudes[i], 7.0f);
        EXPECT_EQ (indices[i], 7);
    }

    EXPECT_EQ (residual, (std::vector<float> { 1.0f, 2.0f }));
}
