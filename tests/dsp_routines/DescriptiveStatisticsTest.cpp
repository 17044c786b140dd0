/*
 * Compares float statistics routines with reference values worked out in long double straight from
 * the definitions. Random inputs of several sizes go through both, and a shared tolerance check
 * scales the allowed error to the size of the data. The inputs are compared with copies
 * afterwards, since several of these routines could be tempted to reorder them. Fixed small inputs
 * then pin down ties, zeros, overflow and counts too small for a statistic.
 */
#include "dsp_routines/DescriptiveStatistics.h"

#include "RoutineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace
{
using routine_test::randomFloats;
using LongVector = std::vector<long double>;

// Starts at 2 because the reference formulas divide by n - 1 or by a spread that is zero for one
// sample.
constexpr int sampleCounts[] = { 2, 3, 7, 16, 17, 100, 1001 };

long double sum (const LongVector& v)
{
    return std::accumulate (v.begin(), v.end(), 0.0L);
}

LongVector widen (const std::vector<float>& v)
{
    return LongVector (v.begin(), v.end());
}

long double mean (const std::vector<float>& v)
{
    return sum (widen (v)) / v.size();
}

// Relative tolerance for a float statistic formed from sums of n terms.
::testing::AssertionResult close (float actual, long double reference, long double scale)
{
    const long double error = std::fabs (actual - reference);

    // The caller passes the magnitude of the data rather than of the result, as a mean or
    // covariance can cancel to nearly zero. Scale 5 allows an error of 2e-5; the tiny constant
    // keeps some allowance when the scale is zero.
    if (error <= 4e-6L * scale + 1e-30L)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " differs from " << (double) reference << " by " << (double) error;
}

// Zero-based ranks of distinct values, largest first.
std::vector<int> descendingRanks (const std::vector<float>& v)
{
    std::vector<int> order (v.size());
    std::iota (order.begin(), order.end(), 0);
    std::sort (order.begin(), order.end(), [&] (int a, int b)
               { return v[(size_t) a] > v[(size_t) b]; });
    std::vector<int> rank (v.size());

    // Inverts the sorted order: for { 1, 3, 2 } the order is { 1, 2, 0 }, which gives the ranks {
    // 2, 0, 1 }. Equal values would get their ranks in no defined order, so this suits distinct
    // values only.
    for (size_t r = 0; r < order.size(); ++r)
        rank[(size_t) order[r]] = (int) r;

    return rank;
}

struct Sample
{
    std::vector<float> x, y, weights;
};

Sample makeSample (int n, unsigned seed)
{
    // The ranges fix the scales used with close: 5 for a mean of x, 25 for its variance, and 5 * 2
    // = 10 for the covariance.
    return { randomFloats (n, seed, -3.0f, 5.0f), randomFloats (n, seed + 1, -1.0f, 2.0f), randomFloats (n, seed + 2, 0.0f, 1.0f) };
}
} // namespace

TEST (DescriptiveStatistics, MomentsMatchLongDoubleDefinitions)
{
    for (int n : sampleCounts)
    {
        SCOPED_TRACE (n);
        const auto s = makeSample (n, 10u + (unsigned) n);
        const auto before = s.x;
        const long double mx = mean (s.x), my = mean (s.y);
        long double wsum = 0, wx = 0, w2 = 0, squares = 0, cross = 0, absolute = 0, yy = 0;

        for (size_t i = 0; i < s.x.size(); ++i)
        {
            wsum += s.weights[i];
            wx += (long double) s.weights[i] * s.x[i];
            w2 += (long double) s.weights[i] * s.weights[i];
            squares += (s.x[i] - mx) * (s.x[i] - mx);
            yy += (s.y[i] - my) * (s.y[i] - my);
            cross += (s.x[i] - mx) * (s.y[i] - my);
            absolute += std::fabs (s.x[i] - 0.25L);
        }

        const long double wmean = wx / wsum;
        long double wsquares = 0;

        // Needs the finished weighted mean, so it can't join the loop above.
        for (size_t i = 0; i < s.x.size(); ++i)
            wsquares += s.weights[i] * (s.x[i] - wmean) * (s.x[i] - wmean);

        EXPECT_TRUE (close (statMean (s.x.data(), n), mx, 5));
        EXPECT_TRUE (close (statWeightedMean (s.weights.data(), s.x.data(), n), wmean, 5));
        EXPECT_TRUE (close (statVariance (s.x.data(), n), squares / (n - 1), 25));
        // With unit weights wsum and w2 both equal n, and the factor becomes n / (n * n - n) = 1 /
        // (n - 1), the same divisor as the plain variance.
        EXPECT_TRUE (close (statWeightedVariance (s.weights.data(), s.x.data(), n), wsquares * wsum / (wsum * wsum - w2), 25));
        EXPECT_TRUE (close (statMeanAbsDeviation (s.x.data(), n, 0.25f), absolute / n, 5));
        // Covariance divides by n, unlike the variance above, which divides by n - 1.
        EXPECT_TRUE (close (statCovariance (s.x.data(), s.y.data(), n), cross / n, 10));
        // Pearson needs no divisor, since the counts cancel between numerator and denominator.
        EXPECT_TRUE (close (statPearson (s.x.data(), s.y.data(), n), cross / std::sqrt (squares * yy), 1));
        EXPECT_EQ (s.x, before);
    }
}

TEST (DescriptiveStatistics, MeansOfPositiveDataMatchLongDoubleDefinitions)
{
    for (int n : sampleCounts)
    {
        SCOPED_TRACE (n);
        const auto x = randomFloats (n, 30u + (unsigned) n, 0.01f, 100.0f);
        long double logs = 0, reciprocals = 0;

        for (float v : x)
        {
            logs += std::log ((long double) v);
            reciprocals += 1.0L / v;
        }

        const long double geometric = std::exp (logs / n);
        // An absolute error in the mean logarithm turns into a relative error after exp, so the
        // tolerance grows with the size of that logarithm.
        EXPECT_TRUE (close (statGeometricMean (x.data(), n), geometric, geometric * (1 + std::fabs (logs / n))));
        EXPECT_TRUE (close (statHarmonicMean (x.data(), n), n / reciprocals, n / reciprocals));
    }
}

TEST (DescriptiveStatistics, OrderStatisticsMatchASortedCopy)
{
    for (int n : { 1, 2, 3, 4, 5, 16, 17, 101, 1000 })
    {
        SCOPED_TRACE (n);
        const auto x = randomFloats (n, 50u + (unsigned) n, -10.0f, 10.0f);
        const auto before = x;
        auto sorted = x;
        std::sort (sorted.begin(), sorted.end());
        const auto middle = [] (const std::vector<float>& v)
        {
            // For four values h is 2, and the median is the average of v[1] and v[2].
            const size_t h = v.size() / 2;
            return v.size() % 2 == 1 ? (long double) v[h] : ((long double) v[h - 1] + v[h]) / 2;
        };
        const long double median = middle (sorted);
        EXPECT_TRUE (close (statMedian (x.data(), n), median, std::fabs (median)));

        std::vector<float> deviations;

        // Deviations are taken from the routine's own float median, which has just been checked
        // against the sorted copy.
        for (float v : x)
            deviations.push_back (std::fabs (v - statMedian (x.data(), n)));

        std::sort (deviations.begin(), deviations.end());
        EXPECT_TRUE (close (statMedianAbsDeviation (x.data(), n), middle (deviations), 10));

        for (float q : { 0.0f, 0.01f, 0.1f, 0.25f, 0.5f, 0.77f, 0.99f, 1.0f })
        {
            // Places sorted[k] at quantile (k + 0.5) / n. For n = 4 and q = 0.5 the position is
            // 1.5, halfway between sorted[1] and sorted[2]. Positions outside 0 to n - 1 take the
            // end values, which also keeps k + 1 inside the array.
            const long double a = (long double) n * q - 0.5L;
            long double expected;

            if (a <= 0)
                expected = sorted.front();
            else if (a >= n - 1)
                expected = sorted.back();
            else
            {
                const auto k = (size_t) a;
                expected = sorted[k] + (sorted[k + 1] - (long double) sorted[k]) * (a - k);
            }

            EXPECT_TRUE (close (statQuantile (x.data(), q, n), expected, 10)) << q;
        }

        EXPECT_EQ (x, before);
    }
}

TEST (DescriptiveStatistics, RankCorrelationsOfDistinctValuesMatchBruteForce)
{
    for (int n : sampleCounts)
    {
        SCOPED_TRACE (n);
        const auto s = makeSample (n, 70u + (unsigned) n);
        const auto beforeX = s.x, beforeY = s.y;
        const auto rx = descendingRanks (s.x), ry = descendingRanks (s.y);
        long double d2 = 0, concordance = 0;

        for (int i = 0; i < n; ++i)
        {
            d2 += (long double) (rx[(size_t) i] - ry[(size_t) i]) * (rx[(size_t) i] - ry[(size_t) i]);

            // Counts each pair once, +1 if x and y move the same way and -1 otherwise. A zero
            // product would count as -1 here but as concordant in statKendallTau, so this
            // reference holds for distinct values only.
            for (int j = i + 1; j < n; ++j)
                concordance += ((s.x[(size_t) j] - s.x[(size_t) i]) * (s.y[(size_t) j] - s.y[(size_t) i]) > 0) ? 1 : -1;
        }

        // For three reversed values the rank differences are 2, 0 and 2, so d2 = 8 and the result
        // is 1 - 48 / 24 = -1.
        EXPECT_TRUE (close (statSpearman (s.x.data(), s.y.data(), n), 1 - 6 * d2 / (((long double) n * n - 1) * n), 1));
        // There are (n * n - n) / 2 pairs, which scales the sum to between -1 and 1.
        EXPECT_TRUE (close (statKendallTau (s.x.data(), s.y.data(), n), concordance * 2 / ((long double) n * n - n), 1));
        EXPECT_EQ (s.x, beforeX);
        EXPECT_EQ (s.y, beforeY);
    }
}

TEST (DescriptiveStatistics, Edges)
{
    const float three[] = { 3, 1, 2 }, four[] = { 4, 1, 3, 2 }, quartet[] = { 1, 2, 3, 4 };
    EXPECT_EQ (statMedian (three, 3), 2.0f);
    EXPECT_EQ (statMedian (four, 4), 2.5f);
    EXPECT_EQ (statQuantile (quartet, 0.5f, 4), 2.5f);
    // The position is 4 * 0.1 - 0.5 = -0.1, below the first value, so the smallest one is
    // returned.
    EXPECT_EQ (statQuantile (quartet, 0.1f, 4), 1.0f);
    EXPECT_EQ (statQuantile (quartet, 1.0f, 4), 4.0f);

    const float twoEight[] = { 2, 8 }, withZero[] = { 3, 0, 5 }, withNegative[] = { 3, -2, 5 };
    EXPECT_FLOAT_EQ (statGeometricMean (twoEight, 2), 4.0f);
    EXPECT_EQ (statGeometricMean (withZero, 3), 0.0f);
    EXPECT_EQ (statGeometricMean (withNegative, 3), 0.0f);
    // A direct product would be 1e600 or 1e-630, beyond the range of even a double, so the
    // geometric mean must not be formed that way.
    const std::vector<float> huge (20, 1e30f), tiny (21, 1e-30f);
    EXPECT_FLOAT_EQ (statGeometricMean (huge.data(), 20), 1e30f);
    EXPECT_FLOAT_EQ (statGeometricMean (tiny.data(), 21), 1e-30f);

    const float harmonic[] = { 1, 2, 4 };
    EXPECT_FLOAT_EQ (statHarmonicMean (harmonic, 3), 12.0f / 7.0f);
    EXPECT_EQ (statHarmonicMean (withZero, 3), 0.0f);

    const float zeros[] = { 0, 0, 0 }, single[] = { 0, 2, 0 }, values[] = { 1, 5, 9 };
    // With no weight at all the result falls back to the plain mean, (1 + 5 + 9) / 3 = 5.
    EXPECT_FLOAT_EQ (statWeightedMean (zeros, values, 3), 5.0f);
    // One non-zero weight makes wsum * wsum - w2 = 4 - 4 = 0, and the unweighted variance is
    // returned instead of a division by zero.
    EXPECT_FLOAT_EQ (statWeightedVariance (single, values, 3), statVariance (values, 3));

    EXPECT_EQ (statSpearman (quartet, quartet, 4), 1.0f);
    const float up[] = { 1, 2, 3 }, down[] = { 3, 2, 1 };
    EXPECT_EQ (statSpearman (up, down, 3), -1.0f);
    EXPECT_EQ (statKendallTau (up, up, 3), 1.0f);
    EXPECT_EQ (statKendallTau (up, down, 3), -1.0f);

    // Ties keep consecutive ranks: a constant x still correlates fully one way or the other.
    const float tied[] = { 1, 1 }, rising[] = { 1, 2 };
    EXPECT_EQ (std::fabs (statSpearman (tied, rising, 2)), 1.0f);
    // A zero product counts as concordant.
    EXPECT_EQ (statKendallTau (tied, rising, 2), 1.0f);

    const float constant[] = { 2, 2, 2 };
    // A constant input has no spread, so the denominator is zero and the result is defined as 0.
    EXPECT_EQ (statPearson (constant, values, 3), 0.0f);

    // Means of no samples are NaN, while spread and correlation of a single sample are 0.
    EXPECT_TRUE (std::isnan (statMean (values, 0)));
    EXPECT_TRUE (std::isnan (statMeanAbsDeviation (values, 0, 1.0f)));
    EXPECT_TRUE (std::isnan (statHarmonicMean (values, 0)));
    EXPECT_EQ (statVariance (values, 1), 0.0f);
    EXPECT_EQ (statPearson (values, values, 1), 0.0f);
    EXPECT_EQ (statSpearman (values, values, 1), 0.0f);
    EXPECT_EQ (statKendallTau (values, values, 1), 0.0f);
}
