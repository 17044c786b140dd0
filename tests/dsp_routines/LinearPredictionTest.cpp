/*
 * Checks the linear prediction and line spectral frequency routines against slower references
 * computed here or taken from fixtures. Most filter tests follow one path: a signal is reduced to
 * autocorrelation lags, levinson turns the lags into direct coefficients and reflections, and a
 * filter uses one of the two sets. Coefficients follow a[0] = 1 and A(z) = 1 + a[1] z^-1 + ..., so
 * analysis applies A and synthesis 1 / A. The filters overwrite their sample buffer and keep the
 * past in caller-owned state, so blocks must be passed in time order and compared filters need
 * separate buffers and states.
 */
#include "dsp_routines/LineSpectralFrequencies.h"
#include "dsp_routines/LinearPrediction.h"

#include "RoutineTestSupport.h"
#include "fixtures/LinearPredictionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A coloured test signal: white noise through a fixed resonant two-pole filter.
std::vector<float> colouredNoise (int n, unsigned seed)
{
    auto x = routine_test::randomFloats (n, seed);
    float y1 = 0.0f, y2 = 0.0f;

    for (auto& v : x)
    {
        // The poles lie at 0.8 +- 0.4i, magnitude about 0.894, so the filter rings but stays
        // stable. In the sign convention used here, an order-2 predictor of this signal comes out
        // near { 1, -1.6, 0.8 }.
        const float y = v + 1.6f * y1 - 0.8f * y2;
        y2 = y1;
        y1 = y;
        v = y;
    }

    return x;
}

// Unnormalised sums for lags 0 to p, so r[0] is the signal energy. Starting t at the lag keeps the
// delayed index from going below 0. For x = { 1, 2, 3 } and p = 1 this gives r = { 14, 2 * 1 + 3 *
// 2 } = { 14, 8 }.
std::vector<float> autocorrelation (const std::vector<float>& x, int p)
{
    std::vector<float> r ((size_t) p + 1);

    for (int lag = 0; lag <= p; ++lag)
    {
        long double sum = 0.0L;
        for (size_t t = (size_t) lag; t < x.size(); ++t)
            sum += (long double) x[t] * x[t - (size_t) lag];
        r[(size_t) lag] = (float) sum;
    }

    return r;
}

// Solves sum_j a[j] r[|i - j|] = -r[i], i = 1..p, by Gaussian elimination in long double.
std::vector<long double> solveNormalEquations (const std::vector<float>& r, int p)
{
    // Each row holds p matrix entries plus the right-hand side in column p, so elimination updates
    // both together.
    std::vector<std::vector<long double>> m ((size_t) p, std::vector<long double> ((size_t) p + 1));

    for (int i = 0; i < p; ++i)
    {
        for (int j = 0; j < p; ++j)
            m[(size_t) i][(size_t) j] = r[(size_t) std::abs (i - j)];
        m[(size_t) i][(size_t) p] = -(long double) r[(size_t) i + 1];
    }

    // There is no row exchange: the autocorrelation matrix of a signal with energy is symmetric
    // and positive definite, so the diagonal pivots stay positive. Silent input, with r[0] = 0,
    // would divide by zero here.
    for (int c = 0; c < p; ++c)
    {
        for (int row = c + 1; row < p; ++row)
        {
            const long double f = m[(size_t) row][(size_t) c] / m[(size_t) c][(size_t) c];
            for (int j = c; j <= p; ++j)
                m[(size_t) row][(size_t) j] -= f * m[(size_t) c][(size_t) j];
        }
    }

    // Unknown i of the system is stored at a[i + 1], because a[0] is the fixed leading 1. With r =
    // { 14, 8 } the only unknown is a[1] = -8 / 14, about -0.571.
    std::vector<long double> a ((size_t) p + 1, 0.0L);
    a[0] = 1.0L;

    for (int i = p - 1; i >= 0; --i)
    {
        long double s = m[(size_t) i][(size_t) p];
        for (int j = i + 1; j < p; ++j)
            s -= m[(size_t) i][(size_t) j] * a[(size_t) j + 1];
        a[(size_t) i + 1] = s / m[(size_t) i][(size_t) i];
    }

    return a;
}

struct Predictor
{
    std::vector<double> a, k;
    FloatPair result;
};

Predictor levinson (const std::vector<float>& r, int p)
{
    // The -7 fill stands out from expected values, so an entry the routine leaves unwritten fails
    // the comparisons.
    Predictor q { std::vector<double> ((size_t) p + 1, -7.0), std::vector<double> ((size_t) p, -7.0), {} };
    q.result = lpcLevinson (q.a.data(), q.k.data(), r.data(), p);
    return q;
}

// The tolerance scales with the RMS of the expected signal rather than with each sample, so
// samples near zero do not demand impossible precision. An RMS of 2 and a relative limit of 1e-5
// allow 2e-5 everywhere. A failed ASSERT leaves only this helper, and the calling test carries on.
void expectRelativelyClose (const std::vector<float>& actual, const std::vector<float>& expected, double relative)
{
    ASSERT_EQ (actual.size(), expected.size());
    long double energy = 0.0L;
    for (const float v : expected)
        energy += (long double) v * v;
    const double scale = std::sqrt ((double) energy / (double) expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR (actual[i], expected[i], relative * scale) << "sample " << i;
}
} // namespace

TEST (LpcLevinson, SolvesTheAutocorrelationNormalEquations)
{
    const auto x = colouredNoise (4000, 1);

    for (const int p : { 1, 2, 5, 10, 16 })
    {
        const auto r = autocorrelation (x, p);
        const auto expected = solveNormalEquations (r, p);
        const auto q = levinson (r, p);

        EXPECT_EQ (q.a[0], 1.0);
        // The prediction error is r[0] + sum a[j] r[j]. With r = { 14, 8 } it is 14 - 0.571 * 8 =
        // 9.43, or 0.673 of r[0], which equals 1 - k^2 for the single reflection.
        long double error = r[0], largest = 0.0L;
        for (int j = 1; j <= p; ++j)
        {
            EXPECT_NEAR (q.a[(size_t) j], (double) expected[(size_t) j], 1e-9) << "order " << p << " a[" << j << "]";
            error += expected[(size_t) j] * r[(size_t) j];
            largest = std::max (largest, (long double) std::fabs (q.k[(size_t) j - 1]));
        }

        // The last reflection is the last coefficient; the error is what the predictor leaves.
        EXPECT_EQ (q.k[(size_t) p - 1], q.a[(size_t) p]);
        EXPECT_NEAR (q.result.second, (double) (error / r[0]), 1e-6) << p;
        EXPECT_EQ (q.result.first, (float) largest);
    }
}

TEST (LpcLevinson, EdgeCases)
{
    // White: nothing to predict.
    auto white = levinson ({ 1.0f, 0.0f, 0.0f, 0.0f }, 3);
    EXPECT_EQ (white.a, (std::vector<double> { 1, 0, 0, 0 }));
    EXPECT_EQ (white.k, (std::vector<double> { 0, 0, 0 }));
    EXPECT_EQ (white.result.first, 0.0f);
    EXPECT_EQ (white.result.second, 1.0f);

    // Silent.
    auto silent = levinson ({ 0.0f, 0.5f, 0.2f }, 2);
    // With r[0] = 0 the later lags are ignored: the predictor is the identity and the whole error,
    // a ratio of 1, is reported as remaining.
    EXPECT_EQ (silent.a, (std::vector<double> { 1, 0, 0 }));
    EXPECT_EQ (silent.k, (std::vector<double> { 0, 0 }));
    EXPECT_EQ (silent.result.first, 0.0f);
    EXPECT_EQ (silent.result.second, 1.0f);

    // Not an autocorrelation: the second step needs a reflection beyond 1.
    auto invalid = levinson ({ 1.0f, 0.9f, -0.9f }, 2);
    // The first step gives k = -0.9 and leaves an error of 1 - 0.81 = 0.19; the second would need
    // (0.9 + 0.81) / 0.19 = 9. The valid first step is dropped too, and a largest reflection of 1
    // tells this case from silence, which reports 0.
    EXPECT_EQ (invalid.a, (std::vector<double> { 1, 0, 0 }));
    EXPECT_EQ (invalid.k, (std::vector<double> { 0, 0 }));
    EXPECT_EQ (invalid.result.first, 1.0f);
    EXPECT_EQ (invalid.result.second, 1.0f);
}

TEST (LpcFilters, AnalysisThenSynthesisRestoresTheSignalAcrossBlocks)
{
    constexpr int p = 10, n = 1000;
    const auto x = colouredNoise (n, 2);
    const auto q = levinson (autocorrelation (x, p), p);

    auto y = x;
    std::vector<float> history (p, 0.0f);
    std::vector<double> state (p, 0.0);

    // The block sizes run 1, 6, 31, 22, 44 and so on, both below and above the order, so the state
    // has to carry over correctly in each case. The start advances by the old size before the next
    // size is worked out, and count trims the last block to the signal.
    for (int start = 0, size = 1; start < n; start += size, size = size * 5 % 67 + 1)
    {
        const int count = std::min (size, n - start);
        lpcAnalysisFilter (y.data() + start, history.data(), q.a.data(), count, p);
        lpcSynthesisFilter (y.data() + start, state.data(), q.a.data(), count, p);
    }

    expectRelativelyClose (y, x, 1e-5);
}

TEST (LpcFilters, LatticeAndDirectSynthesisAgree)
{
    constexpr int p = 12, n = 600;
    const auto x = colouredNoise (n, 3);
    const auto q = levinson (autocorrelation (x, p), p);
    const auto excitation = routine_test::randomFloats (n, 4);

    // Both forms realise the same 1 / A(z), one from a and the other from k of a single Levinson
    // run, so equal excitation and zero states must give equal outputs up to rounding.
    auto direct = excitation, lattice = excitation;
    std::vector<double> directState (p, 0.0), latticeState (p, 0.0);
    lpcSynthesisFilter (direct.data(), directState.data(), q.a.data(), n, p);
    lpcLatticeSynthesis (lattice.data(), latticeState.data(), q.k.data(), n, p);

    expectRelativelyClose (lattice, direct, 1e-5);
}

TEST (LpcFilters, TinyOutputsAreFlushedToExactZero)
{
    // At order 1 the only reflection equals a[1], so the direct and lattice filters both compute
    // y[t] = x[t] + 0.5 y[t - 1].
    const std::vector<double> a { 1.0, -0.5 }, k { -0.5 };

    std::vector<float> direct { 1e-16f }, lattice { 1e-16f }, lsf { 1e-16f };
    std::vector<double> directState { 0.0 }, latticeState { 0.0 }, lsfState (5, 0.0);
    const float frequencies[2] = { 0.1f, 0.3f };

    lpcSynthesisFilter (direct.data(), directState.data(), a.data(), 1, 1);
    lpcLatticeSynthesis (lattice.data(), latticeState.data(), k.data(), 1, 1);
    lpcLsfSynthesis (lsf.data(), frequencies, lsfState.data(), 1, 2);

    // 1e-16 is an ordinary normal float, so an exact zero here comes from the flush and not from
    // underflow.
    EXPECT_EQ (direct[0], 0.0f);
    EXPECT_EQ (directState[0], 0.0);
    EXPECT_EQ (lattice[0], 0.0f);
    EXPECT_EQ (latticeState[0], 0.0);
    EXPECT_EQ (lsf[0], 0.0f);
    EXPECT_EQ (lsfState[0], 0.0);

    // A decaying impulse response ends in true zeros, not subnormals.
    std::vector<float> tail (200, 0.0f);
    tail[0] = 1.0f;
    std::vector<double> tailState { 0.0 };
    lpcLatticeSynthesis (tail.data(), tailState.data(), k.data(), 200, 1);
    // Unflushed, the last value would be 0.5^199, about 1e-60. That rounds to zero as a float but
    // not as a double, so the state check below is the one that proves the flush.
    EXPECT_EQ (tail[199], 0.0f);
    EXPECT_EQ (tailState[0], 0.0);
}

TEST (LpcFilters, InterpolatedLatticeMatchesThePlainOne)
{
    constexpr int p = 4, n = 64;
    // The magnitudes are below 1 at both ends, and so they are for each set in between, which
    // keeps the filter stable along the whole sweep.
    const std::vector<double> kStart { 0.5, -0.3, 0.2, -0.1 }, kEnd { -0.4, 0.6, 0.1, 0.3 };
    const auto x = routine_test::randomFloats (n, 5);

    // Equal endpoints: the plain filter exactly.
    auto plain = x, interpolated = x;
    std::vector<double> plainState (p, 0.0), interpolatedState (p, 0.0);
    lpcLatticeSynthesis (plain.data(), plainState.data(), kStart.data(), n, p);
    lpcLatticeSynthesisInterpolated (interpolated.data(), interpolatedState.data(), kStart.data(), kStart.data(), n, p);
    EXPECT_EQ (interpolated, plain);
    EXPECT_EQ (interpolatedState, plainState);

    // Moving coefficients: sample t uses kStart + t (kEnd - kStart) / (n - 1), the last kEnd.
    auto moving = x, reference = x;
    std::vector<double> movingState (p, 0.0), referenceState (p, 0.0);
    lpcLatticeSynthesisInterpolated (moving.data(), movingState.data(), kStart.data(), kEnd.data(), n, p);
    for (int t = 0; t < n; ++t)
    {
        std::vector<double> kt (p);
        // The reference filters one sample per call with fresh coefficients and a carried state.
        // The first coefficient moves from 0.5 to -0.4 over 63 steps, so at t = 21 it is 0.5 - 0.3
        // = 0.2.
        for (int j = 0; j < p; ++j)
            kt[(size_t) j] = kStart[(size_t) j] + t * (kEnd[(size_t) j] - kStart[(size_t) j]) / (n - 1);
        lpcLatticeSynthesis (reference.data() + t, referenceState.data(), kt.data(), 1, p);
    }
    expectRelativelyClose (moving, reference, 1e-6);

    // One sample: the mean of the two sets.
    std::vector<double> mean (p);
    // With n = 1 the step formula would divide by n - 1 = 0, hence the separate rule. The first
    // coefficient becomes (0.5 - 0.4) / 2 = 0.05.
    for (int j = 0; j < p; ++j)
        mean[(size_t) j] = (kStart[(size_t) j] + kEnd[(size_t) j]) * 0.5;
    float single = 0.8f, singleMean = 0.8f;
    // The state starts non-zero because an all-pole filter at rest returns its first input
    // unchanged whatever the coefficients, which would hide a wrong mean.
    std::vector<double> s1 { 0.1, 0.2, 0.3, 0.4 }, s2 = s1;
    lpcLatticeSynthesisInterpolated (&single, s1.data(), kStart.data(), kEnd.data(), 1, p);
    lpcLatticeSynthesis (&singleMean, s2.data(), mean.data(), 1, p);
    EXPECT_EQ (single, singleMean);
    EXPECT_EQ (s1, s2);
}

TEST (LineSpectralFrequencies, MatchTheRootsOfTheSumAndDifferencePolynomials)
{
    using namespace linear_prediction_fixtures;

    // The parabola through the squared samples errs by a fraction of a search bin (0.5 / L
    // cycles per sample) that shrinks with the square of the bin width.
    for (const auto& [nfft, binsOff] : { std::pair { 512, 0.15 }, std::pair { 4096, 0.025 } })
    {
        for (const auto& c : lsfCases)
        {
            std::vector<float> lsf ((size_t) c.order, -1.0f);
            ASSERT_EQ (lpcToLineSpectralFrequencies (lsf.data(), c.a, c.order, nfft), 1) << "order " << c.order;

            for (int i = 0; i < c.order; ++i)
            {
                // The limit is about 1.5e-4 cycles per sample for 512 points and 3.1e-6 for 4096.
                EXPECT_NEAR (lsf[(size_t) i], c.lsf[i], binsOff * 0.5 / nfft) << nfft << " order " << c.order << " frequency " << i;
                if (i > 0)
                {
                    EXPECT_GT (lsf[(size_t) i], lsf[(size_t) i - 1]);
                }
            }
        }
    }
}

TEST (LineSpectralFrequencies, APairTheSearchCannotSeparateIsRefused)
{
    // A(z) = (P + Q) / 2 with P = (1 + z^-1) prod (1 - 2 cos w z^-1 + z^-2) over the even-indexed
    // frequencies and Q = (1 - z^-1) times the same over the odd-indexed ones.
    const std::vector<long double> frequencies { 0.1003L, 0.10032L, 0.3L, 0.35L };
    std::vector<long double> P { 1.0L, 1.0L }, Q { 1.0L, -1.0L };

    for (size_t i = 0; i < frequencies.size(); ++i)
    {
        // This must be a reference, since the product is written back into P or Q at the end of
        // the pass. Each pass adds two to the degree, so both grow from 2 to 6 coefficients.
        auto& poly = i % 2 == 0 ? P : Q;
        const long double c = -2.0L * std::cos (2.0L * 3.141592653589793238462643383279502884L * frequencies[i]);
        std::vector<long double> next (poly.size() + 2, 0.0L);
        for (size_t j = 0; j < poly.size(); ++j)
        {
            next[j] += poly[j];
            next[j + 1] += c * poly[j];
            next[j + 2] += poly[j];
        }
        poly = next;
    }

    double a[5];
    // P is symmetric and Q antisymmetric, so their last coefficients, 1 and -1, cancel in the sum.
    // That leaves the five values of an order-4 predictor, with a[0] = (1 + 1) / 2 = 1.
    for (int j = 0; j <= 4; ++j)
        a[j] = (double) ((P[(size_t) j] + Q[(size_t) j]) / 2.0L);

    // 2e-5 apart, at 102.71 and 102.73 bins of a 512-point search: P's root is taken at bin 103,
    // the search for Q's root starts there and passes it, so the count falls short. A
    // 65536-point search separates them.
    float lsf[4];
    EXPECT_EQ (lpcToLineSpectralFrequencies (lsf, a, 4, 512), 0);
    // At this size a bin is 0.5 / 65536, which puts the two close roots about 2.6 bins apart.
    ASSERT_EQ (lpcToLineSpectralFrequencies (lsf, a, 4, 65536), 1);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (lsf[i], (double) frequencies[i], 2e-6) << i;
}

TEST (LineSpectralFrequencies, RefusedAndDegenerateOrders)
{
    const double a[] = { 1.0, 0.5, 0.2, 0.1 };
    float lsf[4] = { 9.0f, 9.0f, 9.0f, 9.0f };

    EXPECT_EQ (lpcToLineSpectralFrequencies (lsf, a, 0, 64), 1);
    EXPECT_EQ (lpcToLineSpectralFrequencies (lsf, a, -2, 64), 1);
    EXPECT_EQ (lpcToLineSpectralFrequencies (lsf, a, 3, 64), 0); // odd: refused
    // Neither the empty orders, which count as success, nor the refused odd order may write to the
    // output.
    EXPECT_EQ (lsf[0], 9.0f);

    // 1 + 4 z^-2 is not minimum phase: P's other roots leave the unit circle, so fewer than
    // two sign changes are found.
    const double unstable[] = { 1.0, 0.0, 4.0 };
    // Here P = (1 + z^-1)(1 + 3 z^-1 + z^-2), and a root on the unit circle would need 2 cos w =
    // -3.
    EXPECT_EQ (lpcToLineSpectralFrequencies (lsf, unstable, 2, 64), 0);

    // Odd orders pass the input through and leave the state alone.
    std::vector<float> x { 0.5f, -0.25f, 1.0f };
    std::vector<double> state (7, 0.125);
    const float frequencies[3] = { 0.1f, 0.2f, 0.3f };
    lpcLsfSynthesis (x.data(), frequencies, state.data(), 3, 3);
    lpcLsfSynthesisInterpolated (x.data(), frequencies, frequencies, state.data(), 3, 3);
    EXPECT_EQ (x, (std::vector<float> { 0.5f, -0.25f, 1.0f }));
    EXPECT_EQ (state, std::vector<double> (7, 0.125));

    // Order 0: the output is the input, fed back into state[0] as -y/2.
    double zeroState[1] = { 0.0 };
    lpcLsfSynthesis (x.data(), frequencies, zeroState, 3, 0);
    EXPECT_EQ (x, (std::vector<float> { 0.5f, -0.25f, 1.0f }));
    // The last output is 1.0, so the state ends at -1.0 / 2.
    EXPECT_EQ (zeroState[0], -0.5);
}

TEST (LineSpectralFrequencies, SynthesisEqualsTheDirectAllPoleFilter)
{
    using namespace linear_prediction_fixtures;
    constexpr int n = 500;
    const auto excitation = routine_test::randomFloats (n, 9);

    for (const auto& c : lsfCases)
    {
        const int p = c.order;
        std::vector<float> lsf ((size_t) p);
        for (int i = 0; i < p; ++i)
            lsf[(size_t) i] = (float) c.lsf[i];

        auto direct = excitation, viaLsf = excitation, interpolated = excitation;
        // Line spectral synthesis needs 2p + 1 state values, against p for the direct filter. The
        // direct filter runs in one call and the others in blocks, so the comparison also covers
        // state carried between calls.
        std::vector<double> directState ((size_t) p, 0.0), lsfState (2 * (size_t) p + 1, 0.0), interpolatedState = lsfState;
        lpcSynthesisFilter (direct.data(), directState.data(), c.a, n, p);

        for (int start = 0, size = 1; start < n; start += size, size = size * 3 % 41 + 1)
        {
            const int count = std::min (size, n - start);
            lpcLsfSynthesis (viaLsf.data() + start, lsf.data(), lsfState.data(), count, p);
            lpcLsfSynthesisInterpolated (interpolated.data() + start, lsf.data(), lsf.data(), interpolatedState.data(), count, p);
        }

        SCOPED_TRACE (::testing::Message() << "order " << p);
        expectRelativelyClose (viaLsf, direct, 1e-4); // the frequencies are rounded to float
        EXPECT_EQ (interpolated, viaLsf);
    }
}

TEST (LineSpectralFrequencies, InterpolatedSynthesisSweepsTheFrequencies)
{
    constexpr int p = 4, n = 100;
    // Both sets ascend, so each interpolated set ascends too, as line spectral frequencies must.
    const float start[p] = { 0.05f, 0.1f, 0.2f, 0.3f }, end[p] = { 0.08f, 0.15f, 0.22f, 0.4f };
    const auto x = routine_test::randomFloats (n, 10);

    auto swept = x, reference = x;
    std::vector<double> sweptState (2 * p + 1, 0.0), referenceState = sweptState;
    lpcLsfSynthesisInterpolated (swept.data(), start, end, sweptState.data(), n, p);

    for (int t = 0; t < n; ++t)
    {
        float now[p];
        for (int i = 0; i < p; ++i)
            now[i] = (float) (start[i] + (long double) t * ((long double) end[i] - start[i]) / (n - 1));
        lpcLsfSynthesis (reference.data() + t, now, referenceState.data(), 1, p);
    }

    expectRelativelyClose (swept, reference, 1e-5);

    // One sample: the mean frequencies.
    float single = 0.3f, meanSingle = 0.3f;
    float mean[p];
    for (int i = 0; i < p; ++i)
        mean[i] = (start[i] + end[i]) * 0.5f;
    // A non-zero state lets the frequencies affect the single output sample.
    std::vector<double> s1 (2 * p + 1, 0.05), s2 = s1;
    lpcLsfSynthesisInterpolated (&single, start, end, s1.data(), 1, p);
    lpcLsfSynthesis (&meanSingle, mean, s2.data(), 1, p);
    EXPECT_EQ (single, meanSingle);
    EXPECT_EQ (s1, s2);
}
