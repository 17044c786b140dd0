/*
 * Checks direct and FFT-based convolution, correlation and autocorrelation against term-by-term
 * long double sums. Small worked examples fix the conventions for output length, lag order and
 * argument order; pseudo-random arrays then cover matching and very unequal sizes. Results replace
 * the first array, and the FFT forms also leave a spectrum in the second. The direct forms are
 * judged by a bound on the summed terms and the FFT forms by one on the input energies, while
 * refused counts must leave the arrays as they were.
 */
#include "dsp_routines/ConvolutionRoutines.h"
#include "dsp_routines/TransformFrontEnds.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using routine_test::randomFloats;

struct Sizes
{
    int nx, ny;
};

// The last pair adds up to exactly 1024, so the transform length has no slack beyond the sum of
// the sizes, whereas 500 + 17 = 517 is padded up to 1024.
constexpr Sizes sizePairs[] = { { 1, 1 }, { 1, 5 }, { 5, 1 }, { 2, 2 }, { 7, 3 }, { 3, 7 }, { 100, 33 }, { 33, 100 }, { 500, 17 }, { 513, 511 } };

// A term-by-term reference sum with the sum of magnitudes, which bounds a float sum's error.
struct DirectReference
{
    long double value = 0, magnitude = 0;

    void add (long double a, long double b)
    {
        value += a * b;
        magnitude += std::fabs (a * b);
    }
};

// Sums h[k] x[m - k], skipping terms outside x, which amounts to zero padding. For x = 1, 2, 3 and
// h = 1, 1, output 1 is 2 * 1 + 1 * 1 = 3. Any m beyond the result gives zero.
DirectReference convolutionAt (const std::vector<float>& x, const std::vector<float>& h, int m)
{
    DirectReference r;
    for (int k = 0; k < (int) h.size(); ++k)
        if (m - k >= 0 && m - k < (int) x.size())
            r.add (x[(size_t) (m - k)], h[(size_t) k]);
    return r;
}

// sum_j x[j + lag] y[j] over the arrays without padding; lag may be negative.
DirectReference correlationAt (const std::vector<float>& x, const std::vector<float>& y, int lag)
{
    DirectReference r;
    for (int j = 0; j < (int) y.size(); ++j)
        if (j + lag >= 0 && j + lag < (int) x.size())
            r.add (x[(size_t) (j + lag)], y[(size_t) j]);
    return r;
}

// A float sum of `terms` products may drift by one rounding per term.
void expectDirect (float actual, const DirectReference& r, int terms)
{
    // The small constant keeps the bound above zero when there are no terms. A failed assertion
    // leaves only this helper, so the calling loop goes on to the next element.
    ASSERT_NEAR (actual, (double) r.value, (double) ((terms + 1) * routine_test::floatEpsilon * r.magnitude + 1e-30L));
}

// The FFT's error spreads over all outputs in proportion to the inputs' energy.
double fftTolerance (const std::vector<float>& x, const std::vector<float>& y, int c)
{
    long double ex = 0, ey = 0;
    for (const float v : x)
        ex += (long double) v * v;
    for (const float v : y)
        ey += (long double) v * v;
    // No output can exceed the root of the product of the energies, which makes it the natural
    // scale. The logarithm follows the number of transform stages: c = 8 gives 4 * 3 = 12 rounding
    // units.
    return (double) (4 * std::log2 ((long double) c) * routine_test::floatEpsilon * std::sqrt (ex * ey));
}

// Takes the vector by value, so the caller's input stays intact for the reference.
std::vector<float> padded (std::vector<float> v, int size)
{
    v.resize ((size_t) size, 0.0f);
    return v;
}

// Transforms a padded copy in place, giving the c floats that the FFT routines are expected to
// leave in y.
std::vector<float> packedSpectrumOf (const std::vector<float>& v, int c)
{
    auto spectrum = padded (v, c);
    transformRealForwardFloat (spectrum.data(), c);
    return spectrum;
}

void expectSameBits (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    // Comparing bits tells positive from negative zero, which matters once parts of a spectrum are
    // negated.
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_TRUE (routine_test::sameBits (actual[i], expected[i])) << "index " << i << ": " << actual[i] << " vs " << expected[i];
}
} // namespace

TEST (ConvolutionRoutines, DocumentedExamples)
{
    auto near = [] (const std::vector<float>& actual, const std::vector<float>& expected, const std::string& name)
    {
        ASSERT_EQ (actual.size(), expected.size()) << name;
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-5f) << name << " index " << i;
    };

    // The result needs 3 + 2 - 1 = 4 floats, so x has one slot more than its input.
    std::vector<float> x { 1, 2, 3, 0 };
    const float ones[] = { 1, 1 };
    convolveDirect (x.data(), ones, 3, 2);
    near (x, { 1, 3, 5, 3 }, "convolveDirect");

    x = { 1, 2, 3 };
    const float two[] = { 2 };
    convolveDirect (x.data(), two, 3, 1);
    near (x, { 2, 4, 6 }, "convolveDirect by one tap");

    x = { 1, 2, 3, 4 };
    // Output i sums x[i + k] h[k] with zeros past the end, so the last value is 4 + 0.
    correlateDirect (x.data(), ones, 4, 2, 4);
    near (x, { 3, 5, 7, 4 }, "correlateDirect");

    x = { 1, 2, 3, 4, 99, 99 };
    // Six outputs from four inputs: the slots past the input are set to zero, not left at 99.
    correlateDirect (x.data(), ones, 4, 2, 6);
    near (x, { 3, 5, 7, 4, 0, 0 }, "correlateDirect past the input");

    const float signal[] = { 1, 2, 3 };
    std::vector<float> out (2);
    // Each lag uses the same number of products, n - lags + 1 = 2 here: 1 * 1 + 2 * 2 = 5, then 2
    // * 1 + 3 * 2 = 8.
    autocorrelateFixedLength (out.data(), signal, 2, 3);
    near (out, { 5, 8 }, "autocorrelateFixedLength");
    out.assign (4, 99);
    // Four lags over three values leave no complete set of products, so each output is zero.
    autocorrelateFixedLength (out.data(), signal, 4, 3);
    near (out, { 0, 0, 0, 0 }, "autocorrelateFixedLength with more lags than values");
    out.assign (4, 99);
    // Here each lag uses all the products it has: 1 + 4 + 9 = 14, then 2 + 6 = 8, then 3, then
    // none.
    autocorrelateShrinking (out.data(), signal, 4, 3);
    near (out, { 14, 8, 3, 0 }, "autocorrelateShrinking");

    x = padded ({ 1, 2, 3 }, 8);
    auto y = padded ({ 1, 1 }, 8);
    convolveFft (x.data(), y.data(), 3, 2);
    near (x, { 1, 3, 5, 3, 0, 0, 0, 0 }, "convolveFft");

    x = padded ({ 1, 2 }, 4);
    y = padded ({ 1 }, 4);
    correlateFft (x.data(), y.data(), 2, 1);
    near (x, { 1, 2, 0, 0 }, "correlateFft");
    x = padded ({ 1 }, 4);
    y = padded ({ 1, 2 }, 4);
    // Lag -1 pairs x[0] with y[1] and gives 2. Negative lags wrap to the end, so it appears at
    // index 3 of the transform length 4.
    correlateFft (x.data(), y.data(), 1, 2);
    near (x, { 1, 0, 0, 2 }, "correlateFft negative lag");

    x = padded ({ 1, 2, 3 }, 8);
    // Six is padded to 8. Lags -1 and -2 mirror lags 1 and 2 at indices 7 and 6.
    autocorrelateFft (x.data(), 3);
    near (x, { 14, 8, 3, 0, 0, 0, 3, 8 }, "autocorrelateFft");
}

TEST (ConvolutionRoutines, NextPowerOfTwoAndItsLimit)
{
    // Values below 1 give 1, and powers of two map to themselves. Beyond 2^30 the next power is
    // 2^31, which does not fit an int, so the answer is -1.
    const std::pair<int, int> cases[] = { { 0, 1 }, { 1, 1 }, { -5, 1 }, { INT_MIN, 1 }, { 2, 2 }, { 3, 4 }, { 5, 8 }, { 8, 8 }, { 1025, 2048 }, { (1 << 29) + 1, 1 << 30 }, { 1 << 30, 1 << 30 }, { (1 << 30) + 1, -1 }, { INT_MAX, -1 } };
    for (const auto& [a, expected] : cases)
        EXPECT_EQ (mathNextPowerOfTwo (a), expected) << a;
}

TEST (ConvolutionRoutines, DirectConvolutionMatchesTheReference)
{
    for (const auto [nx, nh] : sizePairs)
    {
        SCOPED_TRACE (testing::Message() << "nx " << nx << " nh " << nh);
        const auto input = randomFloats (nx, 1u + (unsigned) nx);
        const auto h = randomFloats (nh, 2u + (unsigned) nh);
        auto x = padded (input, nx + nh);
        x.back() = 4321.0f; // one past the room the result needs

        convolveDirect (x.data(), h.data(), nx, nh);

        EXPECT_EQ (x.back(), 4321.0f);
        // No output adds more products than the shorter array has values, which sets the number of
        // roundings allowed.
        for (int m = 0; m < nx + nh - 1; ++m)
            expectDirect (x[(size_t) m], convolutionAt (input, h, m), std::min (nh, nx));
    }
}

TEST (ConvolutionRoutines, DirectCorrelationMatchesTheReference)
{
    for (const auto [nx, nh] : sizePairs)
        for (const int nout : { 1, nx / 2 + 1, nx, nx + 3 })
        {
            SCOPED_TRACE (testing::Message() << "nx " << nx << " nh " << nh << " nout " << nout);
            const auto input = randomFloats (nx, 3u + (unsigned) nx);
            const auto h = randomFloats (nh, 4u + (unsigned) nh);
            auto x = padded (input, std::max (nx, nout) + 1);
            // Everything past the input holds a marker and not zero, so a routine that read beyond
            // nx would produce visibly wrong sums.
            for (int i = nx; i < (int) x.size(); ++i)
                x[(size_t) i] = 4321.0f;

            correlateDirect (x.data(), h.data(), nx, nh, nout);

            for (int i = 0; i < nout; ++i)
                expectDirect (x[(size_t) i], correlationAt (input, h, i), nh);
            // Inputs past the outputs are untouched, and nothing is written past them.
            for (int i = nout; i < nx; ++i)
                ASSERT_EQ (x[(size_t) i], input[(size_t) i]);
            for (int i = std::max (nx, nout); i < (int) x.size(); ++i)
                ASSERT_EQ (x[(size_t) i], 4321.0f);
        }
}

TEST (ConvolutionRoutines, DirectAutocorrelationsMatchTheReference)
{
    for (const int n : { 1, 2, 7, 64, 300 })
        for (const int lags : { 1, 2, n / 2 + 1, n, n + 2 })
        {
            SCOPED_TRACE (testing::Message() << "n " << n << " lags " << lags);
            const auto x = randomFloats (n, 5u + (unsigned) n);
            // The extra slot in each output catches a write at index lags.
            std::vector<float> fixed ((size_t) lags + 1, 4321.0f), shrinking ((size_t) lags + 1, 4321.0f);

            autocorrelateFixedLength (fixed.data(), x.data(), lags, n);
            autocorrelateShrinking (shrinking.data(), x.data(), lags, n);

            EXPECT_EQ (fixed.back(), 4321.0f);
            EXPECT_EQ (shrinking.back(), 4321.0f);
            for (int i = 0; i < lags; ++i)
            {
                // The two references differ in how many products they take. For n = 7 and 4 lags,
                // the fixed form sums 4 products at each lag, while the shrinking form sums 7, 6,
                // 5 and 4.
                DirectReference sameTerms, allTerms;
                for (int j = 0; j + lags <= n; ++j)
                    sameTerms.add (x[(size_t) (i + j)], x[(size_t) j]);
                for (int j = 0; j + i < n; ++j)
                    allTerms.add (x[(size_t) (i + j)], x[(size_t) j]);

                expectDirect (fixed[(size_t) i], sameTerms, n);
                expectDirect (shrinking[(size_t) i], allTerms, n);
            }
        }
}

TEST (ConvolutionRoutines, FftConvolutionMatchesTheReferenceAndLeavesTheSpectrumOfY)
{
    for (const auto [nx, ny] : sizePairs)
    {
        SCOPED_TRACE (testing::Message() << "nx " << nx << " ny " << ny);
        // The transform length, and so the number of floats that x and y must have room for. The
        // guards sit at index c.
        const int c = mathNextPowerOfTwo (nx + ny);
        const auto xIn = randomFloats (nx, 6u + (unsigned) nx);
        const auto yIn = randomFloats (ny, 7u + (unsigned) ny);
        // Garbage past the inputs: the routine pads with zeros itself.
        auto x = padded (xIn, c + 1);
        auto y = padded (yIn, c + 1);
        for (int i = nx; i <= c; ++i)
            x[(size_t) i] = 99.0f;
        for (int i = ny; i <= c; ++i)
            y[(size_t) i] = 99.0f;

        convolveFft (x.data(), y.data(), nx, ny);

        EXPECT_EQ (x[(size_t) c], 99.0f);
        EXPECT_EQ (y[(size_t) c], 99.0f);
        const double tolerance = fftTolerance (xIn, yIn, c);
        // The loop covers the whole transform length: beyond index nx + ny - 2 the reference is
        // zero, so the padding must come back as zero within the tolerance.
        for (int m = 0; m < c; ++m)
            ASSERT_NEAR (x[(size_t) m], (double) convolutionAt (xIn, yIn, m).value, tolerance) << "index " << m;

        // Drops the guard so that the lengths match. The spectrum left in y must equal a separate
        // forward transform bit for bit.
        y.pop_back();
        expectSameBits (y, packedSpectrumOf (yIn, c));
    }
}

TEST (ConvolutionRoutines, FftCorrelationPutsNegativeLagsAtTheEnd)
{
    for (const auto [nx, ny] : sizePairs)
    {
        SCOPED_TRACE (testing::Message() << "nx " << nx << " ny " << ny);
        const int c = mathNextPowerOfTwo (nx + ny);
        const auto xIn = randomFloats (nx, 8u + (unsigned) nx);
        const auto yIn = randomFloats (ny, 9u + (unsigned) ny);
        auto x = padded (xIn, c);
        auto y = padded (yIn, c);

        correlateFft (x.data(), y.data(), nx, ny);

        const double tolerance = fftTolerance (xIn, yIn, c);
        for (int k = 0; k < c; ++k)
        {
            // The last ny - 1 slots hold negative lags. With ny = 3 and c = 8, index 6 is lag -2
            // and index 7 is lag -1, while index 5 still counts as lag 5.
            const int lag = k < c - (ny - 1) ? k : k - c;
            ASSERT_NEAR (x[(size_t) k], (double) correlationAt (xIn, yIn, lag).value, tolerance) << "index " << k << " lag " << lag;
        }

        // Correlation leaves y conjugated, which in this packed layout means each odd-indexed
        // float is negated, index 1 included.
        auto conjugated = packedSpectrumOf (yIn, c);
        for (int i = 1; i < c; i += 2)
            conjugated[(size_t) i] = -conjugated[(size_t) i];
        expectSameBits (y, conjugated);
    }
}

TEST (ConvolutionRoutines, FftAutocorrelationMirrorsItsLags)
{
    for (const int n : { 1, 2, 3, 7, 64, 333 })
    {
        SCOPED_TRACE (n);
        const int c = mathNextPowerOfTwo (2 * n);
        const auto input = randomFloats (n, 10u + (unsigned) n);
        auto x = padded (input, c + 1);
        for (int i = n; i <= c; ++i)
            x[(size_t) i] = 99.0f;

        autocorrelateFft (x.data(), n);

        EXPECT_EQ (x[(size_t) c], 99.0f);
        const double tolerance = fftTolerance (input, input, c);
        for (int k = 0; k < c; ++k)
        {
            // Indices from n on count back from the end. For n = 3 and c = 8, index 6 is lag -2,
            // and index 3 becomes lag -5, which has no overlap and must be zero.
            const int lag = k < n ? k : k - c;
            ASSERT_NEAR (x[(size_t) k], (double) correlationAt (input, input, lag).value, tolerance) << "index " << k;
        }
    }
}

TEST (ConvolutionRoutines, EmptyAndTooLargeRequestsLeaveTheArraysAlone)
{
    // The counts promise far more room than these arrays have: a routine that did not refuse
    // would write out of bounds.
    struct Counts
    {
        int nx, ny;
    };
    // Besides empty counts, these exceed the largest transform length of 2^30: 2^30 + 1 is just
    // over it, reached in two ways, and the last pair has a sum that does not even fit an int.
    const Counts refused[] = { { 0, 3 }, { 3, 0 }, { -1, 3 }, { 3, -1 }, { 1 << 30, 1 }, { (1 << 29) + 1, 1 << 29 }, { INT_MAX, INT_MAX } };

    for (const auto [nx, ny] : refused)
    {
        SCOPED_TRACE (testing::Message() << "nx " << nx << " ny " << ny);
        std::vector<float> x { 1, 2, 3, 4 }, y { 5, 6, 7, 8 };
        convolveFft (x.data(), y.data(), nx, ny);
        correlateFft (x.data(), y.data(), nx, ny);
        EXPECT_EQ (x, (std::vector<float> { 1, 2, 3, 4 }));
        EXPECT_EQ (y, (std::vector<float> { 5, 6, 7, 8 }));
    }

    // The autocorrelation transform covers 2n values, so 2^29 + 1 is the first count above the
    // limit.
    for (const int n : { 0, -2, (1 << 29) + 1, INT_MAX })
    {
        std::vector<float> x { 1, 2, 3, 4 };
        autocorrelateFft (x.data(), n);
        EXPECT_EQ (x, (std::vector<float> { 1, 2, 3, 4 })) << n;
    }

    std::vector<float> x { 1, 2, 3, 4 }, out { 9, 9 };
    const float h[] = { 1, 1 };
    // A zero count for either input, or for the outputs, stops the direct forms before they write.
    // Even three requested outputs from an empty input leave x as it was and do not clear it.
    convolveDirect (x.data(), h, 0, 2);
    convolveDirect (x.data(), h, 4, 0);
    correlateDirect (x.data(), h, 4, 2, 0);
    correlateDirect (x.data(), h, 0, 2, 3);
    autocorrelateFixedLength (out.data(), x.data(), 0, 4);
    autocorrelateShrinking (out.data(), x.data(), -1, 4);
    EXPECT_EQ (x, (std::vector<float> { 1, 2, 3, 4 }));
    EXPECT_EQ (out, (std::vector<float> { 9, 9 }));
}

TEST (ConvolutionRoutines, NothingAllocates)
{
    // 1000 + 1000 values need a transform of 2048, which is why x and y have that length.
    auto x = randomFloats (2048, 11), y = randomFloats (2048, 12), out = randomFloats (64, 13);
    const auto h = randomFloats (32, 14);
    long allocations = 0;
    {
        ScopedAllocationCounter counter;
        convolveDirect (x.data(), h.data(), 500, 32);
        correlateDirect (x.data(), h.data(), 500, 32, 600);
        autocorrelateFixedLength (out.data(), x.data(), 64, 500);
        autocorrelateShrinking (out.data(), x.data(), 64, 500);
        convolveFft (x.data(), y.data(), 1000, 1000);
        correlateFft (x.data(), y.data(), 1000, 1000);
        autocorrelateFft (x.data(), 1000);
        // The count is taken inside the scope, so the assertion runs after the counter is gone.
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0);
}
