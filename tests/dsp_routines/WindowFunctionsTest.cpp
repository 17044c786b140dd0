/*
 * Checks window-filling functions and the Bessel function I0 against written-out examples,
 * formulas evaluated in long double, and tabulated values. cosineWindows and otherWindows give
 * windows with different parameters one common call, fill (pointer, count), so the same loops can
 * run them over windowLengths. For each length windowOf fills a buffer and detects a write past
 * its end, expectSymmetric compares mirrored samples, and the reference formula is then checked
 * point by point. Lengths of 1 and below have their own test because the formulas divide by n - 1.
 */
#include "dsp_routines/WindowFunctions.h"

#include "RoutineTestSupport.h"
#include "fixtures/WindowFunctionsFixtures.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using routine_test::pi;
// Even and odd lengths are both needed: only an odd one has a sample exactly at the centre, where
// sinc takes its special case. The list starts at 2 because windowPositionOf would compute 0 / 0
// for n = 1.
constexpr int windowLengths[] = { 2, 3, 4, 5, 16, 17, 1000, 1001 };

// Position of sample i in [0, 1].
long double windowPositionOf (int i, int n) { return (long double) i / (n - 1); }

// A window described completely by its coefficients, so one reference function serves all of them.
struct CosineWindow
{
    std::string name;
    std::function<void (float*, int)> fill;
    std::vector<long double> series; // a0, a1, ...: a0 - a1 cos + a2 cos 2 - a3 cos 3 + a4 cos 4
};

// Theta is 2 pi times the position in the window. At the centre, theta = pi, cos (k pi) cancels
// the alternating sign and the value is the plain sum of the coefficients. At the ends the signs
// remain: Hamming gives 0.53836 - 0.46164 = 0.07672.
long double cosineSeries (const std::vector<long double>& a, long double theta)
{
    long double value = 0;
    for (size_t k = 0; k < a.size(); ++k)
        value += (k % 2 == 0 ? 1 : -1) * a[k] * std::cos ((long double) k * theta);
    return value;
}

// The list is built on the first call and then kept, so later calls return the same object without
// allocating. NothingAllocates depends on this. The lambdas bind the coefficients, which must
// agree with the series beside them. The "free" entry has a negative a1 and sums to 1.175, so
// neither positive coefficients nor a peak of 1 is taken for granted.
const std::vector<CosineWindow>& cosineWindows()
{
    static const std::vector<CosineWindow> windows = {
        { "hann", windowHann, { 0.5L, 0.5L } },
        { "hamming", windowHamming, { 0.53836L, 0.46164L } },
        { "blackman", windowBlackman, { 0.42L, 0.5L, 0.08L } },
        { "blackman-harris 3", windowBlackmanHarris3, { 0.42323L, 0.49755L, 0.07922L } },
        { "blackman-harris 4", windowBlackmanHarris4, { 0.35875L, 0.48829L, 0.14128L, 0.01168L } },
        { "flat top", windowFlatTop, { 0.2155625L, 0.4159L, 0.278L, 0.0836L, 0.0069375L } },
        { "cosine 2", [] (float* w, int n)
          { windowCosine2 (w, n, 0.6, 0.3); },
          { 0.6L, 0.3L } },
        { "cosine 4", [] (float* w, int n)
          { windowCosine4 (w, n, 0.4, 0.3, 0.2, 0.1); },
          { 0.4L, 0.3L, 0.2L, 0.1L } },
        { "cosine 4 free", [] (float* w, int n)
          { windowCosine4 (w, n, 1.5, -0.7, 0.25, 0.125); },
          { 1.5L, -0.7L, 0.25L, 0.125L } },
    };
    return windows;
}

// A window with its own reference formula. The tolerance is an absolute error, set separately for
// each entry.
struct NamedWindow
{
    std::string name;
    std::function<void (float*, int)> fill;
    std::function<long double (int, int)> closedForm; // value at i of n
    long double tolerance;
};

// Power series of I0: term k is the previous one times (x / 2k) squared. Terms grow until k is
// near x / 2 and then shrink, so the loop ends once a term no longer matters to the sum; 500 is
// only an upper bound. For x = 0 the first term is already 0 and the result is 1.
long double besselI0Series (long double x)
{
    long double term = 1, sum = 1;
    for (int k = 1; k < 500 && term > sum * 1e-21L; ++k)
    {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

const std::vector<NamedWindow>& otherWindows()
{
    static const std::vector<NamedWindow> windows = {
        { "triangular", windowTriangular, [] (int i, int n)
          { return 1 - std::fabs (2 * windowPositionOf (i, n) - 1); },
          1e-7L },
        { "sinc 1", [] (float* w, int n)
          { windowSinc (w, n, 1.0); },
          [] (int i, int n)
          {
             const long double u = pi * (2 * windowPositionOf (i, n) - 1);
             return u == 0 ? 1 : std::sin (u) / u; },
          2e-7L },
        { "sinc 2.5", [] (float* w, int n)
          { windowSinc (w, n, 2.5); },
          [] (int i, int n)
          {
             const long double u = 2.5L * pi * (2 * windowPositionOf (i, n) - 1);
             return u == 0 ? 1 : std::sin (u) / u; },
          2e-7L },
        { "gaussian 0.3", [] (float* w, int n)
          { windowGaussian (w, n, 0.3); },
          [] (int i, int n)
          {
             const long double d = (i - (n - 1) / 2.0L) / (n * 0.3L);
             return std::exp (-2 * d * d); },
          2e-7L },
        { "gaussian 0.1", [] (float* w, int n)
          { windowGaussian (w, n, 0.1); },
          [] (int i, int n)
          {
             const long double d = (i - (n - 1) / 2.0L) / (n * 0.1L);
             return std::exp (-2 * d * d); },
          2e-7L },
        { "kaiser 5", [] (float* w, int n)
          { windowKaiser (w, n, 5.0); },
          [] (int i, int n)
          {
             const long double r = 2 * windowPositionOf (i, n) - 1;
             return besselI0Series (5 * std::sqrt (1 - r * r)) / besselI0Series (5); },
          1e-7L },
        { "kaiser 30", [] (float* w, int n)
          { windowKaiser (w, n, 30.0); },
          [] (int i, int n)
          {
             const long double r = 2 * windowPositionOf (i, n) - 1;
             return besselI0Series (30 * std::sqrt (1 - r * r)) / besselI0Series (30); },
          1e-7L },
    };
    return windows;
}

// Fills n samples of a buffer one element longer. The extra 777 must survive, and it is removed
// before the result is returned. n must not be negative, because the size would wrap to a huge
// number.
std::vector<float> windowOf (const std::function<void (float*, int)>& fill, int n)
{
    std::vector<float> w ((size_t) n + 1, 777.0f);
    fill (w.data(), n);
    EXPECT_EQ (w.back(), 777.0f) << "wrote past the end";
    w.pop_back();
    return w;
}

// Mirrored samples must agree through sameBits, not merely within a tolerance, so computing the
// two halves separately with different rounding would fail. A failed ASSERT leaves only this
// helper; the calling test carries on.
void expectSymmetric (const std::vector<float>& w)
{
    for (size_t i = 0; i < w.size(); ++i)
        ASSERT_TRUE (routine_test::sameBits (w[i], w[w.size() - 1 - i])) << "index " << i;
}

// The reference must not be zero. I0 is at least 1 for real x, so its values qualify.
long double relativeError (double actual, long double reference) { return std::fabs ((actual - reference) / reference); }
} // namespace

TEST (WindowFunctions, DocumentedExamples)
{
    // The number of expected values is also the window length, so an entry with two values tests n
    // = 2, which consists of the two end points. A tolerance of 0 demands an exact match.
    struct Example
    {
        std::string name;
        std::function<void (float*, int)> fill;
        std::vector<float> expected;
        float tolerance;
    };
    // The cosine entries can be checked by hand. For "cosine 4" with 5 points the ends are 0.4 -
    // 0.3 + 0.2 - 0.1 = 0.2. A quarter of the way in, the odd terms vanish and 0.4 - 0.2 = 0.2 is
    // left. The centre is the full sum, 1.
    const std::vector<Example> examples = {
        { "hann 5", windowHann, { 0, 0.5f, 1, 0.5f, 0 }, 1e-7f },
        { "hann 2", windowHann, { 0, 0 }, 0 },
        { "hann 1", windowHann, { 1 }, 0 },
        { "hamming ends", windowHamming, { 0.07672f, 0.07672f }, 1e-7f },
        { "blackman 5", windowBlackman, { 0, 0.34f, 1, 0.34f, 0 }, 1e-7f },
        { "blackman-harris 3 ends", windowBlackmanHarris3, { 0.0049f, 0.0049f }, 1e-8f },
        { "blackman-harris 4 ends", windowBlackmanHarris4, { 0.00006f, 0.00006f }, 1e-9f },
        { "flat top 5", windowFlatTop, { 0.001f, -0.0555f, 1, -0.0555f, 0.001f }, 1e-7f },
        { "cosine 2", [] (float* w, int n)
          { windowCosine2 (w, n, 0.6, 0.3); },
          { 0.3f, 0.6f, 0.9f, 0.6f, 0.3f },
          1e-7f },
        { "cosine 2 single", [] (float* w, int n)
          { windowCosine2 (w, n, 0.6, 0.3); },
          { 0.9f },
          0 },
        { "cosine 4", [] (float* w, int n)
          { windowCosine4 (w, n, 0.4, 0.3, 0.2, 0.1); },
          { 0.2f, 0.2f, 1, 0.2f, 0.2f },
          1e-7f },
        { "cosine 4 single", [] (float* w, int n)
          { windowCosine4 (w, n, 0.4, 0.3, 0.2, 0.1); },
          { 1 },
          0 },
        { "triangular 3", windowTriangular, { 0, 1, 0 }, 0 },
        { "triangular 5", windowTriangular, { 0, 0.5f, 1, 0.5f, 0 }, 0 },
        { "triangular 4", windowTriangular, { 0, 2.0f / 3, 2.0f / 3, 0 }, 1e-7f },
        { "triangular 6", windowTriangular, { 0, 0.4f, 0.8f, 0.8f, 0.4f, 0 }, 1e-7f },
        { "triangular 2", windowTriangular, { 0, 0 }, 0 },
        { "sinc 5", [] (float* w, int n)
          { windowSinc (w, n, 1); },
          { 0, 0.63662f, 1, 0.63662f, 0 },
          1e-6f },
        { "gaussian 5", [] (float* w, int n)
          { windowGaussian (w, n, 0.3); },
          { 0.02857f, 0.41111f, 1, 0.41111f, 0.02857f },
          1e-5f },
        { "kaiser 5", [] (float* w, int n)
          { windowKaiser (w, n, 5); },
          { 0.036711f, 0.552852f, 1, 0.552852f, 0.036711f },
          1e-6f },
    };

    for (const auto& example : examples)
    {
        SCOPED_TRACE (example.name);
        const auto w = windowOf (example.fill, (int) example.expected.size());
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR (w[i], example.expected[i], example.tolerance) << "index " << i;
    }

    // Width 2 over 7 points: the samples next to the ends sit in the first side lobe.
    const auto sinc = windowOf ([] (float* w, int n)
                                { windowSinc (w, n, 2); },
                                7);
    // Sample 1 of 7 lies at 1 / 6, so u = 2 pi * (2 / 6 - 1) = -4 pi / 3 and sin (u) / u = 0.8660
    // / -4.1888 = -0.20675. Sample 5 is its mirror image.
    EXPECT_NEAR (sinc[1], -0.20675f, 1e-5f);
    EXPECT_NEAR (sinc[5], -0.20675f, 1e-5f);
}

TEST (WindowFunctions, CosineSumsMatchTheirSeriesAndAreSymmetric)
{
    for (const auto& window : cosineWindows())
        for (const int n : windowLengths)
        {
            SCOPED_TRACE (testing::Message() << window.name << " n " << n);
            const auto w = windowOf (window.fill, n);
            expectSymmetric (w);
            // The error limit is absolute because windows such as Hann reach 0 at their ends,
            // where a relative error has no meaning. 1.5e-7 is slightly more than the spacing of
            // floats just above 1.
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR (w[(size_t) i], (double) cosineSeries (window.series, 2 * pi * windowPositionOf (i, n)), 1.5e-7) << "index " << i;
        }
}

TEST (WindowFunctions, OtherWindowsMatchTheirClosedFormsAndAreSymmetric)
{
    for (const auto& window : otherWindows())
        for (const int n : windowLengths)
        {
            SCOPED_TRACE (testing::Message() << window.name << " n " << n);
            const auto w = windowOf (window.fill, n);
            expectSymmetric (w);
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR (w[(size_t) i], (double) window.closedForm (i, n), (double) window.tolerance) << "index " << i;
        }
}

TEST (WindowFunctions, SinglePointIsOneOrTheCoefficientSumAndEmptyWritesNothing)
{
    for (const auto& window : cosineWindows())
    {
        SCOPED_TRACE (window.name);
        // A single point takes the window's centre value, which for a cosine sum is the sum of its
        // coefficients: 0.9 for "cosine 2" and 1.175 for "cosine 4 free".
        long double sum = 0;
        for (const auto a : window.series)
            sum += a;
        EXPECT_FLOAT_EQ (windowOf (window.fill, 1)[0], (float) sum);
    }
    for (const auto& window : otherWindows())
    {
        SCOPED_TRACE (window.name);
        EXPECT_EQ (windowOf (window.fill, 1)[0], 1.0f);
    }

    for (const int n : { 0, -4 })
    {
        // One float is enough to notice a write at index 0. windowOf cannot be used here, since n
        // = -4 would ask it for an impossible buffer size.
        float guard = 777.0f;
        for (const auto& window : otherWindows())
            window.fill (&guard, n);
        for (const auto& window : cosineWindows())
            window.fill (&guard, n);
        EXPECT_EQ (guard, 777.0f);
    }
}

TEST (WindowFunctions, SincOfWidthZeroIsAllOnes)
{
    // Width 0 makes the sinc argument 0 at all samples, not just at the centre, so a plain sin (u)
    // / u would give NaN throughout. The limit value 1 is expected exactly.
    for (const int n : { 2, 5, 8 })
        for (const float v : windowOf ([] (float*w, int count)
                                       { windowSinc (w, count, 0); },
                                       n))
            EXPECT_EQ (v, 1.0f);
}

TEST (WindowFunctions, BesselI0MatchesTheMpmathReference)
{
    long double worst = 0;
    double worstAt = 0;

    for (const auto& point : window_functions_fixtures::besselI0Points)
    {
        // I0 is an even function, so a negative argument must reach the same reference value.
        for (const double x : { point.x, -point.x })
        {
            const long double error = relativeError (mathBesselI0 (x), point.i0);
            // Only the largest error and its argument are kept, so a failure is reported once,
            // with the worst point.
            if (error > worst)
            {
                worst = error;
                worstAt = x;
            }
        }
    }

    // A relative error of 1e-15 is between four and five times the double epsilon of 2.2e-16.
    EXPECT_LT ((double) worst, 1e-15) << "at " << worstAt;
}

TEST (WindowFunctions, BesselI0DocumentedValuesAndLimits)
{
    EXPECT_EQ (mathBesselI0 (0.0), 1.0);
    EXPECT_NEAR (mathBesselI0 (5.0), 27.2398718, 1e-6);
    EXPECT_NEAR (mathBesselI0 (-5.0), 27.2398718, 1e-6);
    EXPECT_NEAR (mathBesselI0 (10.0), 2815.71663, 1e-4);
    // Compared as a ratio, because an absolute tolerance would say nothing about a value near
    // 1e128.
    EXPECT_NEAR (mathBesselI0 (300.0) / 4.4758474e128, 1.0, 1e-7);

    // Finite just below the point where e^x overflows, infinite beyond it.
    EXPECT_TRUE (std::isfinite (mathBesselI0 (709.7827)));
    // e^x leaves the range of double at about x = 709.78271, between the finite case above and the
    // first value here. I0 is roughly 67 times smaller than e^x at that point, so the expected
    // switch to infinity follows the limit of the exponential, not that of I0 itself.
    for (const double x : { 709.7828, 710.0, 1e5, 1e300, std::numeric_limits<double>::infinity() })
    {
        EXPECT_EQ (mathBesselI0 (x), std::numeric_limits<double>::infinity()) << x;
        EXPECT_EQ (mathBesselI0 (-x), std::numeric_limits<double>::infinity()) << x;
    }
    // NaN has to come back as NaN and not be taken for an argument beyond the overflow limit.
    EXPECT_TRUE (std::isnan (mathBesselI0 (std::numeric_limits<double>::quiet_NaN())));
}

TEST (WindowFunctions, NothingAllocates)
{
    std::vector<float> w (1001);
    // The first call creates strings, vectors and function objects, which would otherwise be
    // counted as allocations of the windows.
    const auto& windows = cosineWindows(); // built before counting
    long allocations = 0;
    {
        ScopedAllocationCounter counter;
        for (const auto& window : windows)
            window.fill (w.data(), 1001);
        windowTriangular (w.data(), 1001);
        windowSinc (w.data(), 1001, 2);
        windowGaussian (w.data(), 1001, 0.2);
        windowKaiser (w.data(), 1001, 8);
        // The count is copied out while the counter still exists, and the check runs after its
        // scope has ended, so nothing the test framework does is counted.
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0);
}
