/*
 * Checks a multiple linear regression and a weighted polynomial regression against references of
 * higher precision: stored fixture values, a small long double solver, or closed formulas. Both
 * routines take the observations in a buffer and leave the residuals in that same buffer, so a
 * test that still needs the data keeps a copy. The multiple regression also returns a pair, the
 * explained share of the variance and a fit criterion, and optionally fills standard errors, an F
 * test and a reusable normal matrix. The remaining tests fix the results for perfect, singular,
 * empty and very large inputs.
 */
#include "dsp_routines/RegressionRoutines.h"

#include "RoutineTestSupport.h"
#include "fixtures/StatisticalTestsFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace statistical_test_fixtures;
using routine_test::randomFloats;

constexpr float largestFloat = 3.4028235e38f;
// This is -ln of the smallest normal float, 1.1754944e-38. The criterion checked below behaves as
// -ln (residual share) - 2 (n + 1) / count, so holding the share at that float caps its first term
// here.
constexpr float perfectFitCriterion = 87.33655f;

// |actual - reference| within rel of the reference, or of scale for values near zero.
::testing::AssertionResult closeToFit (float actual, long double reference, long double rel, long double scale = 0.0L)
{
    const long double error = std::fabs ((long double) actual - reference);

    // With rel 2e-5 and scale 1, a reference of 0.01 is allowed an error of 2e-5 rather than 2e-7.
    // With the default scale, a reference of 0 demands an exact 0. A NaN makes the comparison
    // false and so counts as a failure.
    if (error <= rel * std::max (std::fabs (reference), scale))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " differs from " << (double) reference << " by " << (double) error;
}

// Gaussian elimination with partial pivoting on an order x order system, long double.
std::vector<long double> solve (std::vector<long double> a, std::vector<long double> b)
{
    // Matrices are row-major, so element (row, col) is a[row * order + col]. Both arguments are
    // copies, which lets the elimination overwrite them. The system must be nonsingular, as the
    // pivots are divided by without a test.
    const size_t order = b.size();

    for (size_t col = 0; col < order; ++col)
    {
        size_t pivot = col;

        for (size_t row = col + 1; row < order; ++row)
            if (std::fabs (a[row * order + col]) > std::fabs (a[pivot * order + col]))
                pivot = row;

        // The right-hand side is swapped along with the matrix rows; otherwise the equations would
        // no longer match their values. When the pivot is already in place, both swaps change
        // nothing.
        for (size_t k = 0; k < order; ++k)
            std::swap (a[col * order + k], a[pivot * order + k]);

        std::swap (b[col], b[pivot]);

        for (size_t row = col + 1; row < order; ++row)
        {
            // Taken before the loop below, which turns a[row * order + col], the numerator, into
            // zero.
            const long double factor = a[row * order + col] / a[col * order + col];

            for (size_t k = col; k < order; ++k)
                a[row * order + k] -= factor * a[col * order + k];

            b[row] -= factor * b[col];
        }
    }

    // Back substitution from the last row up: b[k] for k > i already holds a solved unknown. The
    // test before the decrement lets the unsigned index reach 0 and stop there.
    for (size_t i = order; i-- > 0;)
    {
        for (size_t k = i + 1; k < order; ++k)
            b[i] -= a[i * order + k] * b[k];

        b[i] /= a[i * order + i];
    }

    return b;
}

// Weighted least-squares polynomial of the given degree, by the normal equations in long double.
std::vector<long double> weightedPolynomialFit (const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& w, int degree)
{
    const size_t order = (size_t) degree + 1;
    std::vector<long double> a (order * order, 0.0L), b (order, 0.0L);

    for (size_t i = 0; i < x.size(); ++i)
    {
        std::vector<long double> powers (order, 1.0L);

        for (size_t k = 1; k < order; ++k)
            powers[k] = powers[k - 1] * x[i];

        for (size_t j = 0; j < order; ++j)
        {
            // For degree 1 this builds b = { sum w y, sum w x y } and a = { sum w, sum w x, sum w
            // x, sum w x^2 }.
            b[j] += w[i] * powers[j] * y[i];

            for (size_t k = 0; k < order; ++k)
                a[j * order + k] += w[i] * powers[j] * powers[k];
        }
    }

    return solve (a, b);
}

// The outputs of one regression call. coefs and stdErr hold n + 1 values, the constant term first.
// fTest holds the p-value and then the F statistic, and result holds the explained share of the
// variance and then the criterion.
struct Fit
{
    std::vector<float> coefs, residuals, stdErr, fTest;
    FloatPair result;
};

Fit fitCase (const RegressionCase& c, bool withStdErr, float* cache = nullptr)
{
    Fit fit;
    // -99 marks elements the routine has not written, which a later test relies on for the
    // standard errors.
    fit.coefs.assign ((size_t) c.n + 1, -99.0f);
    // The routine replaces the observations with the residuals, so it works on a copy and the
    // fixture stays intact for the other tests.
    fit.residuals.assign (c.y, c.y + c.count);
    fit.stdErr.assign ((size_t) c.n + 1, -99.0f);
    fit.fTest.assign (2, -99.0f);
    // A null standard error pointer is what selects the direct solve instead of the inverse.
    fit.result = regressionLinearMultiple (fit.coefs.data(), c.X, fit.residuals.data(), c.count, c.n, fit.fTest.data(), withStdErr ? fit.stdErr.data() : nullptr, cache);
    return fit;
}

long double rmsOf (const float* y, int count)
{
    long double sum = 0.0L;

    for (int i = 0; i < count; ++i)
        sum += (long double) y[i] * y[i];

    return std::sqrt (sum / count);
}
} // namespace

TEST (RegressionRoutines, MultipleRegressionMatchesExactLeastSquares)
{
    for (const auto& c : regressionCases)
    {
        SCOPED_TRACE (::testing::Message() << "count " << c.count << ", predictors " << c.n);
        const Fit fit = fitCase (c, true);
        // Residuals can be arbitrarily close to zero, so their error is judged against the overall
        // size of the observations.
        const long double scale = rmsOf (c.y, c.count);

        for (int j = 0; j <= c.n; ++j)
        {
            EXPECT_TRUE (closeToFit (fit.coefs[(size_t) j], c.coefs[j], 2e-5L, 1.0L)) << "coefficient " << j;
            EXPECT_TRUE (closeToFit (fit.stdErr[(size_t) j], c.stdErr[j], 1e-4L)) << "standard error " << j;
        }

        for (int i = 0; i < c.count; ++i)
            EXPECT_TRUE (closeToFit (fit.residuals[(size_t) i], c.residuals[i], 2e-5L, scale)) << "residual " << i;

        EXPECT_TRUE (closeToFit (fit.result.first, c.r2, 2e-5L, 1.0L));
        EXPECT_TRUE (closeToFit (fit.result.second, c.criterion, 1e-4L, 1.0L));
        EXPECT_TRUE (closeToFit (fit.fTest[1], c.fStatistic, 1e-4L));

        // The p-value moves with the residual variance raised to half the residual degrees of
        // freedom, so its relative error grows with them.
        EXPECT_TRUE (closeToFit (fit.fTest[0], c.fP, 1e-4L * std::max (1, c.count - c.n - 1), 1e-30L)) << "F-test p-value";
    }
}

TEST (RegressionRoutines, DirectSolveGivesTheSameFitAsTheInverse)
{
    for (const auto& c : regressionCases)
    {
        const Fit withInverse = fitCase (c, true);
        const Fit direct = fitCase (c, false);

        // The marks from fitCase must survive, since no standard error buffer was passed.
        EXPECT_EQ (direct.stdErr, std::vector<float> ((size_t) c.n + 1, -99.0f));

        for (int j = 0; j <= c.n; ++j)
            EXPECT_TRUE (closeToFit (direct.coefs[(size_t) j], c.coefs[j], 2e-5L, 1.0L));

        EXPECT_TRUE (closeToFit (direct.result.first, withInverse.result.first, 1e-5L, 1.0L));
        EXPECT_EQ (direct.fTest[1] > 0.0f, withInverse.fTest[1] > 0.0f);
    }
}

TEST (RegressionRoutines, NormalCacheIsFilledReusedAndRebuiltWhenItsFirstElementIsZero)
{
    const auto& c = regressionCases[2];
    const size_t order = (size_t) c.n + 1;
    // A zero first element is the signal that the cache is empty. A filled one cannot have it,
    // because that element is the sum of 1 x 1 over the samples, which equals the count.
    std::vector<float> cache (order * order, 0.0f);

    const Fit first = fitCase (c, false, cache.data());
    EXPECT_EQ (cache[0], (float) c.count);

    for (size_t j = 0; j < order; ++j)
        for (size_t k = 0; k < order; ++k)
            EXPECT_EQ (cache[j * order + k], cache[k * order + j]);

    // A filled cache is taken as it stands: doubling it halves every coefficient.
    const std::vector<float> filled = cache;
    const Fit reused = fitCase (c, false, cache.data());
    EXPECT_EQ (reused.coefs, first.coefs);

    for (auto& value : cache)
        value *= 2.0f;

    // The coefficients solve A c = b, and just A comes from the cache while b is computed anew, so
    // 2A gives c / 2.
    const Fit doubled = fitCase (c, false, cache.data());

    for (size_t j = 0; j < order; ++j)
        EXPECT_TRUE (closeToFit (doubled.coefs[j], 0.5L * first.coefs[j], 1e-5L, 1.0L));

    // The other elements still hold doubled values, so equality with the first filling shows that
    // the whole matrix is rebuilt, not just this element.
    cache[0] = 0.0f;
    const Fit rebuilt = fitCase (c, false, cache.data());
    EXPECT_EQ (cache, filled);
    EXPECT_EQ (rebuilt.coefs, reused.coefs);
}

TEST (RegressionRoutines, ExactlyLinearDataLeavesNothingToExplain)
{
    const int count = 8;
    std::vector<float> x { 0, 1, 2, 3, 4, 5, 6, 7 };
    std::vector<float> y (count);

    for (int i = 0; i < count; ++i)
        y[(size_t) i] = 1.0f + 2.0f * x[(size_t) i];

    float coefs[2];
    const FloatPair result = regressionLinearMultiple (coefs, x.data(), y.data(), count, 1, nullptr, nullptr, nullptr);

    EXPECT_NEAR (coefs[0], 1.0f, 1e-5f);
    EXPECT_NEAR (coefs[1], 2.0f, 1e-5f);

    for (float residual : y)
        EXPECT_NEAR (residual, 0.0f, 1e-5f);

    // The residuals come out exactly zero, so the ratio is held at the smallest normal float.
    EXPECT_EQ (result.first, 1.0f);
    // One predictor and the constant cost 2 x 2 / 8 = 0.5, which leaves about 86.84.
    EXPECT_FLOAT_EQ (result.second, perfectFitCriterion - 4.0f / count);
}

TEST (RegressionRoutines, ConstantDataGivesTheFixedPerfectFit)
{
    const int count = 20;
    const auto x = randomFloats (2 * count, 5);
    std::vector<float> y (count, 2.5f);
    float coefs[3], fTest[2], stdErr[3];

    const FloatPair result = regressionLinearMultiple (coefs, x.data(), y.data(), count, 2, fTest, stdErr, nullptr);

    EXPECT_EQ (result.first, 1.0f);
    // Constant data has no variance to explain, and the criterion is then the bare cap: unlike
    // with exactly linear data, no 2 (n + 1) / count is taken off.
    EXPECT_EQ (result.second, perfectFitCriterion);
    EXPECT_NEAR (coefs[0], 2.5f, 1e-5f);

    for (float residual : y)
        EXPECT_NEAR (residual, 0.0f, 1e-5f);

    EXPECT_EQ (fTest[0], 0.0f);
    // The reciprocal of the smallest normal float, about 8.5e37, is still a finite float.
    EXPECT_FLOAT_EQ (fTest[1], 1.0f / 1.1754944e-38f);
}

TEST (RegressionRoutines, SingularSystemGivesZeroCoefficientsAndStillTheStatistics)
{
    const int count = 30;
    auto x = randomFloats (count, 6);
    x.insert (x.end(), x.begin(), x.end()); // the second predictor repeats the first
    auto y = randomFloats (count, 7);
    const auto original = y;
    float coefs[3], fTest[2], stdErr[3];

    const FloatPair result = regressionLinearMultiple (coefs, x.data(), y.data(), count, 2, fTest, stdErr, nullptr);

    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (coefs[j], 0.0f);
        EXPECT_EQ (stdErr[j], 0.0f);
    }

    // With every coefficient at zero nothing is subtracted, so the residuals are the observations
    // themselves.
    EXPECT_EQ (y, original);
    EXPECT_EQ (result.first, 0.0f);
    // The residual share is 1 and its logarithm 0, which leaves the cost of three coefficients: -2
    // x 3 / 30 = -0.2.
    EXPECT_FLOAT_EQ (result.second, -6.0f / count);
    EXPECT_EQ (fTest[0], 1.0f);
    EXPECT_EQ (fTest[1], 0.0f);
}

TEST (RegressionRoutines, DegenerateDegreesOfFreedom)
{
    // No predictor: the fit is the mean and there is no F test.
    const auto& meanOnly = regressionCases[0];
    ASSERT_EQ (meanOnly.n, 0);
    const Fit fit = fitCase (meanOnly, true);
    // A p-value of 0 with the largest float as F is the fixed answer when either degree of freedom
    // of the test is missing; the three-sample fit below gives the same pair.
    EXPECT_EQ (fit.fTest[0], 0.0f);
    EXPECT_EQ (fit.fTest[1], largestFloat);

    // As many coefficients as samples: no residual degree of freedom, no standard errors.
    const int count = 3;
    const auto x = randomFloats (2 * count, 8);
    auto y = randomFloats (count, 9);
    // Starting from -1 shows that the zeros are written and not merely left over.
    float coefs[3], fTest[2], stdErr[3] = { -1.0f, -1.0f, -1.0f };
    regressionLinearMultiple (coefs, x.data(), y.data(), count, 2, fTest, stdErr, nullptr);

    EXPECT_EQ (fTest[0], 0.0f);
    EXPECT_EQ (fTest[1], largestFloat);

    for (float e : stdErr)
        EXPECT_EQ (e, 0.0f);

    // Nothing to fit: nothing is written.
    float untouched[2] = { 7.0f, 7.0f };
    const FloatPair none = regressionLinearMultiple (untouched, x.data(), y.data(), 0, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ (none.first, 0.0f);
    EXPECT_EQ (none.second, 0.0f);
    EXPECT_EQ (untouched[0], 7.0f);
}

TEST (RegressionRoutines, LargeSamplesTakeTheGammaApproximationOfTheFTail)
{
    // Two predictors, so the exact tail is ratio^(dfRes / 2) and the approximation's gamma
    // function is P (1, z) = 1 - exp (-z).
    const int count = 1000050;
    const int n = 2;
    auto x = randomFloats (n * count, 10);
    const auto noise = randomFloats (count, 11);
    std::vector<float> y ((size_t) count);

    // The slopes are tiny because at a million samples even a weak effect gives a huge F. These
    // keep the p-value between the bounds checked further down, where the tail is neither 0 nor
    // close to 1.
    for (size_t i = 0; i < (size_t) count; ++i)
        y[i] = 0.0015f * x[i] - 0.0005f * x[(size_t) count + i] + noise[i];

    float coefs[3], fTest[2];
    const FloatPair result = regressionLinearMultiple (coefs, x.data(), y.data(), count, n, fTest, nullptr, nullptr);

    const long double dfRes = count - n - 1;
    const long double ratio = 1.0L - result.first;
    // F is the explained share per predictor over the residual share per residual degree of
    // freedom. The explained share is tiny here and was rounded to a float, hence the wide
    // tolerance.
    const long double f = (1.0L - ratio) * dfRes / (ratio * n);
    EXPECT_TRUE (closeToFit (fTest[1], f, 2e-2L));

    const long double fs = fTest[1];
    // For n = 2 this reduces to z = F (F / 3 + dfRes) / (4 F / 3 + dfRes). With dfRes = 1000047
    // that is almost F itself, so the tail is close to exp (-F).
    const long double z = fs * (n / 2.0L) * ((n / 6.0L) * fs + n / 2.0L + dfRes - 1.0L) / ((2.0L / 3.0L) * n * fs + dfRes);
    EXPECT_TRUE (closeToFit (fTest[0], std::exp (-z), 1e-4L));

    // The approximation stays close to the exact tail for this many degrees of freedom.
    const long double exact = std::pow (dfRes / (dfRes + n * fs), dfRes / 2.0L);
    EXPECT_TRUE (closeToFit (fTest[0], exact, 1e-2L));
    EXPECT_GT (fTest[0], 1e-4f);
    EXPECT_LT (fTest[0], 0.5f);

    // A fit with (almost) nothing left over has no usable tail there.
    for (size_t i = 0; i < (size_t) count; ++i)
        y[i] = 3.0f * x[i] + 1.0f;

    // The first call left its residuals in y, which is why y is filled again before this one.
    regressionLinearMultiple (coefs, x.data(), y.data(), count, n, fTest, nullptr, nullptr);
    EXPECT_EQ (fTest[0], 0.0f);
    EXPECT_EQ (fTest[1], largestFloat);
}

TEST (RegressionRoutines, PowerSeriesMatchesWeightedLeastSquares)
{
    const int count = 60;

    for (int degree = 1; degree <= 4; ++degree)
    {
        SCOPED_TRACE (::testing::Message() << "degree " << degree);
        // Abscissae far from 1 exercise the scaling.
        const auto x = randomFloats (count, 20 + (unsigned) degree, -40.0f, 25.0f);
        const auto w = randomFloats (count, 30 + (unsigned) degree, 0.1f, 2.0f);
        const auto noise = randomFloats (count, 40 + (unsigned) degree);
        std::vector<float> y ((size_t) count);

        // The data is quadratic plus noise, so degree 1 fits too little and degrees 3 and 4 fit
        // noise. The reference is therefore a second fit of the same data and not the coefficients
        // used here.
        for (size_t i = 0; i < (size_t) count; ++i)
            y[i] = 3.0f - 0.5f * x[i] + 0.02f * x[i] * x[i] + noise[i];

        const auto reference = weightedPolynomialFit (x, y, w, degree);
        std::vector<float> coefs ((size_t) degree + 1);
        auto residuals = y;
        regressionPowerSeries (coefs.data(), degree, count, x.data(), residuals.data(), w.data());

        // The largest |x|. A coefficient of x^k is multiplied by up to 40^k, so the size below
        // which its error stops being judged relatively shrinks by the same factor: for k = 2 it
        // is 1e-3 / 1600.
        long double largest = 40.0L;

        for (int k = 0; k <= degree; ++k)
            EXPECT_TRUE (closeToFit (coefs[(size_t) k], reference[(size_t) k], 2e-3L, 1e-3L / std::pow (largest, k))) << "coefficient " << k;

        for (size_t i = 0; i < (size_t) count; ++i)
        {
            long double fitted = 0.0L;

            // Horner's scheme from the highest power down: degree 2 evaluates (c2 x + c1) x + c0.
            for (int k = degree; k >= 0; --k)
                fitted = fitted * x[i] + reference[(size_t) k];

            EXPECT_NEAR (residuals[i], (double) (y[i] - fitted), 2e-3) << "residual " << i;
        }
    }
}

TEST (RegressionRoutines, PowerSeriesOfDegreeZeroIsTheWeightedMean)
{
    const int count = 25;
    const auto x = randomFloats (count, 50);
    const auto w = randomFloats (count, 51, 0.0f, 3.0f);
    auto y = randomFloats (count, 52, -5.0f, 5.0f);
    const auto original = y;

    long double sum = 0.0L, weight = 0.0L;

    for (size_t i = 0; i < (size_t) count; ++i)
    {
        sum += (long double) w[i] * y[i];
        weight += w[i];
    }

    float coef = 0.0f;
    regressionPowerSeries (&coef, 0, count, x.data(), y.data(), w.data());
    EXPECT_TRUE (closeToFit (coef, sum / weight, 1e-6L));

    // Exact equality works because the residual is the same single float subtraction of the
    // returned coefficient.
    for (size_t i = 0; i < (size_t) count; ++i)
        EXPECT_EQ (y[i], original[i] - coef);

    // Without weights every sample counts once.
    auto unweighted = original;
    regressionPowerSeries (&coef, 0, count, x.data(), unweighted.data(), nullptr);
    long double plain = 0.0L;

    for (float v : original)
        plain += v;

    EXPECT_TRUE (closeToFit (coef, plain / count, 1e-6L));
}

TEST (RegressionRoutines, PowerSeriesWithEveryAbscissaAtZero)
{
    const std::vector<float> x (10, 0.0f);
    auto y = randomFloats (10, 60);
    const auto original = y;

    // Degree 0 needs no abscissae: still the mean.
    float constant = 0.0f;
    auto residuals = y;
    regressionPowerSeries (&constant, 0, 10, x.data(), residuals.data(), nullptr);
    long double sum = 0.0L;

    for (float v : original)
        sum += v;

    EXPECT_TRUE (closeToFit (constant, sum / 10, 1e-6L));

    // Higher degrees cannot be told apart: singular, so zero coefficients and y unchanged.
    float coefs[3] = { 9.0f, 9.0f, 9.0f };
    // With x = 0 the normal matrix has 10 in its first element and zeros elsewhere. Even the
    // constant then comes out as 0, although degree 0 finds the mean from the same data.
    regressionPowerSeries (coefs, 2, 10, x.data(), y.data(), nullptr);

    for (float c : coefs)
        EXPECT_EQ (c, 0.0f);

    EXPECT_EQ (y, original);
}
