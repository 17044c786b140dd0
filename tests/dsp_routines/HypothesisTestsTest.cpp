/*
 * Compares the variance, Levene, chi-square and binomial tests with high-precision reference
 * values from the fixtures, then pins down edge cases whose answers are known exactly. The shared
 * comparison allows a relative error plus an absolute floor, and the edge cases mostly ask for
 * exact equality.
 */
#include "dsp_routines/HypothesisTests.h"

#include "fixtures/StatisticalTestsFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace statistical_test_fixtures;

::testing::AssertionResult closeToTestStatistic (float actual, long double reference, long double rel, long double floor = 1e-30L)
{
    const long double error = std::fabs ((long double) actual - reference);

    // The floor keeps a reference of zero from demanding a perfect match. If actual is not a
    // number the comparison is false, so it is reported as a failure.
    if (error <= rel * std::fabs (reference) + floor)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " differs from " << (double) reference << " by " << (double) error;
}
} // namespace

TEST (HypothesisTests, VarianceTestMatchesMpmath)
{
    for (const auto& c : varianceCases)
    {
        SCOPED_TRACE (::testing::Message() << c.variance1 << " (" << c.count1 << ") vs " << c.variance2 << " (" << c.count2 << "), one-sided " << c.oneSided);
        // Upper tails formed as 1 - P carry the absolute rounding of a float near 1.
        EXPECT_TRUE (closeToTestStatistic (testVariance (c.variance1, c.count1, c.variance2, c.count2, c.oneSided), c.p, 2e-5L, 1.2e-7L));
    }
}

TEST (HypothesisTests, VarianceTestOfEqualVariances)
{
    for (int count : { 2, 5, 40 })
    {
        // Equal variances and equal counts put the ratio at 1, the median of its distribution.
        // Each tail then holds one half, so the one-sided value is 0.5 and the two-sided value 1.
        EXPECT_FLOAT_EQ (testVariance (1.7f, count, 1.7f, count, false), 1.0f);
        EXPECT_FLOAT_EQ (testVariance (1.7f, count, 1.7f, count, true), 0.5f);
    }
}

TEST (HypothesisTests, LeveneTestMatchesMpmath)
{
    const int countX = (int) std::size (leveneX);
    const int countY = (int) std::size (leveneY);

    for (const auto& c : leveneCases)
    {
        SCOPED_TRACE (::testing::Message() << "one-sided " << c.oneSided << ", median " << c.useMedian);
        EXPECT_TRUE (closeToTestStatistic (testLevene (leveneX, countX, leveneY, countY, c.oneSided, c.useMedian), c.p, 1e-4L));
    }
}

TEST (HypothesisTests, LeveneTestNeedsTwoSamples)
{
    // An empty group has no centre to measure deviations from, so the answer is not a number
    // rather than a misleading p-value. Either group can be the empty one.
    EXPECT_TRUE (std::isnan (testLevene (leveneX, 5, leveneY, 0, false, false)));
    EXPECT_TRUE (std::isnan (testLevene (leveneX, 0, leveneY, 5, true, true)));
}

TEST (HypothesisTests, ChiSquareFitMatchesMpmathAndRescalesTheExpectedCounts)
{
    for (const auto& c : chiSquareCases)
    {
        SCOPED_TRACE (::testing::Message() << "cells " << c.count << ", ddof " << c.ddof << ", Yates " << c.yates);
        // The routine rescales the expected counts in place, so each case works on its own copy
        // and the fixture stays intact.
        std::vector<float> expected (c.expected, c.expected + c.count);
        const FloatPair result = testChiSquareFit (c.observed, expected.data(), c.count, c.ddof, c.yates);

        // The pair holds the p-value first and the statistic second.
        EXPECT_TRUE (closeToTestStatistic (result.second, c.statistic, 1e-5L, 1e-6L));
        EXPECT_TRUE (closeToTestStatistic (result.first, c.p, 2e-5L));

        for (int i = 0; i < c.count; ++i)
            EXPECT_TRUE (closeToTestStatistic (expected[(size_t) i], c.rescaled[i], 1e-6L)) << i;
    }
}

TEST (HypothesisTests, ChiSquareFitEdges)
{
    // Observed equal to expected: nothing to explain.
    const float counts[] = { 4.0f, 9.0f, 2.0f };
    std::vector<float> expected (counts, counts + 3);
    const FloatPair exact = testChiSquareFit (counts, expected.data(), 3, 1, false);
    EXPECT_EQ (exact.second, 0.0f);
    EXPECT_EQ (exact.first, 1.0f);

    // With Yates and every difference below 0.5 each term is (0.5 - |O - E|)^2 / E.
    const float observed[] = { 10.25f, 9.75f, 10.0f };
    std::vector<float> even (3, 10.0f);
    const FloatPair corrected = testChiSquareFit (observed, even.data(), 3, 1, true);
    // Both sets add up to 30, so rescaling leaves every expected count at 10. The differences are
    // 0.25, 0.25 and 0, and the sum comes to 0.0375.
    EXPECT_FLOAT_EQ (corrected.second, (0.0625f + 0.0625f + 0.25f) / 10.0f);

    // An observation where none was expected is a certain rejection, not a p-value above 1.
    const float surprise[] = { 3.0f, 5.0f };
    std::vector<float> none { 0.0f, 1.0f };
    // The observed total is 8 against 1, so the expected counts become 0 and 8. The first cell
    // then divides 9 by zero, which makes the statistic infinite.
    const FloatPair rejected = testChiSquareFit (surprise, none.data(), 2, 1, false);
    EXPECT_TRUE (std::isinf (rejected.second));
    EXPECT_EQ (rejected.first, 0.0f);

    // No cells: nothing written, nothing to reject.
    float untouched = 5.0f;
    const FloatPair empty = testChiSquareFit (surprise, &untouched, 0, 1, false);
    EXPECT_EQ (empty.first, 1.0f);
    EXPECT_EQ (empty.second, 0.0f);
    EXPECT_EQ (untouched, 5.0f);
}

TEST (HypothesisTests, BinomialTestMatchesMpmath)
{
    for (const auto& c : binomialCases)
    {
        SCOPED_TRACE (::testing::Message() << c.k << " of " << c.n << " at " << c.p << ", one-sided " << c.oneSided);
        EXPECT_TRUE (closeToTestStatistic (testBinomial (c.p, c.k, c.n, c.oneSided), c.value, 2e-5L));
    }
}

TEST (HypothesisTests, BinomialTestEdges)
{
    // Five of ten is the most likely outcome, so every outcome is at least as extreme. One tail
    // alone holds 638/1024, so plainly doubling it would exceed 1.
    EXPECT_EQ (testBinomial (0.5f, 5, 10, false), 1.0f);
    // Only one of the 1024 equally likely sequences has ten successes.
    EXPECT_FLOAT_EQ (testBinomial (0.5f, 10, 10, true), std::ldexp (1.0f, -10));
    // More successes than trials cannot happen, so both forms give exactly zero.
    EXPECT_EQ (testBinomial (0.5f, 11, 10, true), 0.0f);
    EXPECT_EQ (testBinomial (0.5f, 11, 10, false), 0.0f);
    EXPECT_EQ (testBinomial (0.3f, 0, 10, true), 1.0f);

    // Below zero successes: certain one-sided, impossible two-sided.
    EXPECT_EQ (testBinomial (0.3f, -2, 10, true), 1.0f);
    EXPECT_EQ (testBinomial (0.3f, -2, 10, false), 0.0f);
}
