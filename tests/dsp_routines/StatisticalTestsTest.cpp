/*
 * Checks histogram, quantile pairing, outlier and t-test routines against direct long double
 * formulas, hand-worked samples and fixture tables of reference values. Statistics from the tables
 * are compared by relative error through one helper, because p-values can be very small. Output
 * buffers and indices are mostly filled with recognisable values before a call, so that a missing
 * write cannot pass for a result. The edge tests fix what is returned when a sample has no spread
 * or too few values.
 */
#include "dsp_routines/StatisticalTests.h"

#include "RoutineTestSupport.h"
#include "fixtures/StatisticalTestsFixtures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
using namespace statistical_test_fixtures;

using routine_test::notANumber;

::testing::AssertionResult closeToStatistic (float actual, long double reference, long double rel, long double floor = 1e-30L)
{
    // Accepts a relative error plus a tiny absolute floor, which matters when the reference is
    // zero. A NaN fails, since its comparison is false.
    const long double error = std::fabs ((long double) actual - reference);

    if (error <= rel * std::fabs (reference) + floor)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " differs from " << (double) reference << " by " << (double) error;
}
} // namespace

TEST (StatisticalTests, HistogramEdges)
{
    struct Case
    {
        float value;
        int bin; // -1: outside
    };

    // Four bins over [1, 3).
    const Case cases[] = {
        { 1.0f, 0 },
        { 1.49f, 0 },
        { 1.5f, 1 },
        { 2.2f, 2 },
        { 2.99f, 3 },
        { 3.0f, 3 }, // high itself: last bin
        { 0.999f, -1 },
        { 3.01f, -1 },
        { notANumber, -1 },
        { -std::numeric_limits<float>::infinity(), -1 },
        { std::numeric_limits<float>::infinity(), -1 },
    };

    // Each value is counted in a call of its own, so exactly one bin may go from 5 to 6. Bins are
    // 0.5 wide: 2.2 lies 2.4 widths above the lower limit and lands in bin 2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        int bins[4] = { 5, 5, 5, 5 }; // incremented, never cleared
        const int outside = statsHistogram (&c.value, bins, 1, 4, 1.0f, 3.0f);

        EXPECT_EQ (outside, c.bin < 0 ? 1 : 0);

        for (int b = 0; b < 4; ++b)
            EXPECT_EQ (bins[b], b == c.bin ? 6 : 5);
    }
}

TEST (StatisticalTests, HistogramCountsEveryValueOnce)
{
    // The values reach beyond the range of the bins on both sides, so the outside count is
    // exercised too.
    const auto values = routine_test::randomFloats (1000, 3, -1.2f, 1.2f);
    std::vector<int> bins (10, 0);
    const int outside = statsHistogram (values.data(), bins.data(), 1000, 10, -1.0f, 1.0f);

    std::vector<int> expected (10, 0);
    int expectedOutside = 0;

    for (float v : values)
    {
        // Position in bin widths: ten bins over a range of 2 make 5 per unit, so 0.3 gives 6.5 and
        // belongs to bin 6.
        const long double p = ((long double) v + 1.0L) * 5.0L;

        // The upper limit itself gives p = 10, which the minimum puts into the last bin, 9.
        if (p >= 0.0L && p <= 10.0L)
            ++expected[(size_t) std::min (9, (int) p)];
        else
            ++expectedOutside;
    }

    EXPECT_EQ (bins, expected);
    EXPECT_EQ (outside, expectedOutside);

    // Without bins every value is outside and nothing is written.
    EXPECT_EQ (statsHistogram (values.data(), bins.data(), 1000, 0, -1.0f, 1.0f), 1000);
    // The bins still hold the earlier counts, which shows that the call without bins did not touch
    // them.
    EXPECT_EQ (bins, expected);
}

TEST (StatisticalTests, QuantilePairsSortBothSamples)
{
    std::vector<float> reference { 3.0f, -1.0f, 2.0f, 0.5f, 2.0f };
    std::vector<float> sample { 0.0f, 9.0f, -4.0f, 1.0f, 1.0f };

    // Each array is sorted in place on its own, so afterwards values are paired by rank and their
    // original pairing is lost.
    statsQuantilePairs (reference.data(), sample.data(), 5, false);

    EXPECT_EQ (reference, (std::vector<float> { -1.0f, 0.5f, 2.0f, 2.0f, 3.0f }));
    EXPECT_EQ (sample, (std::vector<float> { -4.0f, 0.0f, 1.0f, 1.0f, 9.0f }));
}

TEST (StatisticalTests, NormalQuantilePairsUseBlomPlottingPositions)
{
    for (int n : { 1, 2, 7, 100 })
    {
        SCOPED_TRACE (n);
        // With the last argument true the reference is output only; 123 is a filler that must be
        // overwritten.
        std::vector<float> reference ((size_t) n, 123.0f);
        auto sample = routine_test::randomFloats (n, 4);
        statsQuantilePairs (reference.data(), sample.data(), n, true);

        EXPECT_TRUE (std::is_sorted (sample.begin(), sample.end()));

        for (int i = 0; i < n; ++i)
        {
            // The normal distribution function takes each quantile back to its position.
            const long double position = (i + 0.625L) / (n + 0.25L);
            const long double cdf = 0.5L * std::erfc (-(long double) reference[(size_t) i] / std::sqrt (2.0L));
            // For n = 1 the position is 0.625 / 1.25 = 0.5, so the single quantile must be 0, the
            // median.
            EXPECT_NEAR ((double) cdf, (double) position, 2e-7) << i;
            // Positions i and n - 1 - i add up to 1, so their quantiles are mirror images around
            // 0. With odd n the middle one must be 0.
            EXPECT_NEAR (reference[(size_t) i], -reference[(size_t) (n - 1 - i)], 2e-6f) << i;
        }
    }
}

TEST (StatisticalTests, MadOutlierScores)
{
    // Median 3, deviations { 2, 1, 0, 1, 97, 1, 2 }, MAD 1.
    const std::vector<float> x { 1.0f, 2.0f, 3.0f, 4.0f, 100.0f, 2.0f, 5.0f };
    std::vector<float> scores (x.size());

    for (float k : { 0.1f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (k);
        const int outliers = statsMadOutlierScores (scores.data(), x.data(), 7, k);
        // The MAD of this sample is 1, so it drops out of the product. At k = 1 the threshold is
        // 5.18 and only the value 100 exceeds it; at k = 0.1 it is 0.518 and every value except
        // the median does.
        const long double threshold = (long double) k * 5.18L;
        int expected = 0;

        for (size_t i = 0; i < x.size(); ++i)
        {
            // A score is the distance from the median in thresholds, less 1: the median itself
            // scores -1, the threshold 0, and 100 at k = 1 about 17.7.
            const long double score = std::fabs (x[i] - 3.0L) / threshold - 1.0L;
            EXPECT_NEAR (scores[i], (double) score, 1e-6 * std::max (1.0L, std::fabs (score)));
            expected += score > 0.0L ? 1 : 0;
        }

        EXPECT_EQ (outliers, expected);
    }

    EXPECT_EQ (statsMadOutlierScores (scores.data(), x.data(), 7, 1.0f), 1);
}

TEST (StatisticalTests, MadOutlierScoresWithoutSpreadAreAllMinusOne)
{
    // More than half the values equal: the MAD is zero.
    const std::vector<float> x { 4.0f, 4.0f, 4.0f, 4.0f, -50.0f, 4.0f, 80.0f };
    std::vector<float> scores (x.size(), 0.0f);

    // Without a spread to measure by, even -50 and 80 are not reported.
    EXPECT_EQ (statsMadOutlierScores (scores.data(), x.data(), 7, 3.0f), 0);
    EXPECT_EQ (scores, std::vector<float> (x.size(), -1.0f));
}

TEST (StatisticalTests, GrubbsTestMatchesMpmath)
{
    for (const auto& c : grubbsCases)
    {
        SCOPED_TRACE (c.n);
        int index = -1;
        // Passing null for the last argument makes the routine work out mean and variance from the
        // sample.
        EXPECT_TRUE (closeToStatistic (statsGrubbsTest (c.x, c.n, &index, nullptr), c.p, 2e-5L));
        EXPECT_EQ (index, c.index);

        // Given mean and variance are used instead of the computed ones.
        const float meanVar[2] = { (float) c.mean, (float) c.variance };
        EXPECT_TRUE (closeToStatistic (statsGrubbsTest (c.x, c.n, nullptr, meanVar), c.p, 2e-5L));

        // A mean moved up by 1000 lies far above the sample, so the smallest value becomes the
        // most distant one. This shows that the given mean also decides the index.
        const float shifted[2] = { (float) c.mean + 1000.0f, (float) c.variance };
        index = -1;
        statsGrubbsTest (c.x, c.n, &index, shifted);
        EXPECT_EQ (index, (int) (std::min_element (c.x, c.x + c.n) - c.x));
    }
}

TEST (StatisticalTests, GrubbsTestEdges)
{
    const float pair[] = { 1.0f, 5.0f };
    int index = -1;
    // Both values lie 2 from their mean of 3, so neither stands out and the index falls to the
    // first.
    EXPECT_EQ (statsGrubbsTest (pair, 2, &index, nullptr), 0.0f);
    EXPECT_EQ (index, 0); // first of the tie

    const float single[] = { 7.0f };
    index = -1;
    EXPECT_EQ (statsGrubbsTest (single, 1, &index, nullptr), 0.0f);
    EXPECT_EQ (index, 0);

    // Every other value equal: the outlier is as far out as a sample allows.
    const float extreme[] = { 2.0f, 2.0f, 2.0f, 2.0f, 10.0f };
    index = -1;
    // Mean 3.6 and variance 12.8 put the value 10 at 6.4 / 3.578 = 1.789 deviations, which equals
    // the upper limit (n - 1) / sqrt (n) for n = 5.
    const float p = statsGrubbsTest (extreme, 5, &index, nullptr);
    EXPECT_EQ (index, 4);
    // Rounding at that limit could give a negative or NaN result; this comparison fails for both.
    EXPECT_GE (p, 0.0f);
    EXPECT_LT (p, 1e-6f);

    // No spread at all: no outlier, the scaled p-value of t = 0, which is n.
    const float flat[] = { 3.0f, 3.0f, 3.0f, 3.0f };
    // The p-value is multiplied by the sample size and not capped at 1, so callers may see results
    // above 1.
    EXPECT_FLOAT_EQ (statsGrubbsTest (flat, 4, nullptr, nullptr), 4.0f);
}

TEST (StatisticalTests, StudentTTestMatchesMpmath)
{
    for (const auto& c : tTestCases)
    {
        SCOPED_TRACE (::testing::Message() << "na " << c.na << ", nb " << c.nb << ", one-sided " << c.oneSided);
        float t = 0.0f;
        // The pair holds the p-value first and the effect size second; t comes back through the
        // pointer.
        const FloatPair result = statsStudentTTest (c.mu, c.na, c.meanA, c.varA, c.oneSided, c.nb, c.meanB, c.varB, &t);

        EXPECT_TRUE (closeToStatistic (result.first, c.p, 2e-5L));
        EXPECT_TRUE (closeToStatistic (result.second, c.effect, 2e-6L));
        EXPECT_TRUE (closeToStatistic (t, c.t, 2e-6L));

        // The pointer for t is optional, and leaving it out must not change the p-value.
        const FloatPair withoutT = statsStudentTTest (c.mu, c.na, c.meanA, c.varA, c.oneSided, c.nb, c.meanB, c.varB, nullptr);
        EXPECT_EQ (withoutT.first, result.first);
    }
}

TEST (StatisticalTests, StudentTTestRaisesSingleCountsToTwo)
{
    // The two calls differ only in their counts, 1 and 1 against 2 and 2, so equal results show
    // that a count of 1 is treated as 2.
    const FloatPair one = statsStudentTTest (0.5f, 1, 2.0f, 0.3f, false, 1, 1.0f, 0.2f, nullptr);
    const FloatPair two = statsStudentTTest (0.5f, 2, 2.0f, 0.3f, false, 2, 1.0f, 0.2f, nullptr);

    EXPECT_EQ (one.first, two.first);
    EXPECT_EQ (one.second, two.second);
}
