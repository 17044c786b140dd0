/*
 * Compares the normal distribution functions with reference values from fixtures, then pins down
 * exact results at the mean and for a spread that is zero, negative or NaN. The comparisons go
 * through one helper that mixes a relative and an absolute tolerance.
 */
#include "dsp_routines/NormalDistribution.h"

#include "fixtures/StatisticalTestsFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace statistical_test_fixtures;

::testing::AssertionResult closeToDistribution (float actual, long double reference, long double rel, long double floor = 1e-30L)
{
    // The floor takes over where the relative part vanishes: with rel = 1e-5 and the default
    // floor, that is for references below 1e-25. A NaN result makes the comparison false and so
    // counts as a failure.
    const long double error = std::fabs ((long double) actual - reference);

    if (error <= rel * std::fabs (reference) + floor)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " differs from " << (double) reference << " by " << (double) error;
}
} // namespace

TEST (NormalDistribution, CdfAndUpperTailMatchMpmath)
{
    for (const auto& c : normalCases)
    {
        SCOPED_TRACE (::testing::Message() << "x " << c.x << ", mean " << c.mean << ", sd " << c.sd);
        EXPECT_TRUE (closeToDistribution (normalCdf (c.x, c.mean, c.sd), c.cdf, 1e-5L));
        // The upper tail is checked on its own because 1 - cdf would lose small tails to rounding.
        EXPECT_TRUE (closeToDistribution (normalSf (c.x, c.mean, c.sd), c.sf, 1e-5L));
    }

    EXPECT_EQ (normalCdf (1.25f, 1.25f, 3.0f), 0.5f);
    EXPECT_EQ (normalSf (1.25f, 1.25f, 3.0f), 0.5f);
}

TEST (NormalDistribution, ZeroOrNegativeSpreadIsAPointMass)
{
    struct Case
    {
        float x, sd, cdf, sf;
    };

    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, 1.0f },
        { 3.0f, 0.0f, 1.0f, 0.0f },
        { 2.0f, 0.0f, 0.5f, 0.5f },
        { 1.0f, -1.0f, 0.0f, 1.0f },
        { 3.0f, -1.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // The mean is 2 throughout, so the expected cdf is a step: 0 below it, 0.5 on it and 1
        // above.
        EXPECT_EQ (normalCdf (c.x, 2.0f, c.sd), c.cdf) << c.x << ", " << c.sd;
        EXPECT_EQ (normalSf (c.x, 2.0f, c.sd), c.sf) << c.x << ", " << c.sd;
    }

    // A NaN spread is not taken as a point mass but passed on as NaN.
    EXPECT_TRUE (std::isnan (normalCdf (1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN())));
}

TEST (NormalDistribution, IntervalMatchesMpmath)
{
    for (const auto& c : intervalCases)
    {
        SCOPED_TRACE (::testing::Message() << "mean " << c.mean << ", sd " << c.sd << ", level " << c.level);
        const FloatPair interval = normalInterval (c.mean, c.sd, c.level);
        // The absolute part of 1e-6 matters for bounds close to zero, where a relative limit alone
        // would be too strict.
        EXPECT_TRUE (closeToDistribution (interval.first, c.lower, 1e-6L, 1e-6L));
        EXPECT_TRUE (closeToDistribution (interval.second, c.upper, 1e-6L, 1e-6L));
    }

    const FloatPair standard = normalInterval (0.0f, 1.0f, 0.95f);
    EXPECT_NEAR (standard.first, -1.959964f, 1e-5f);
    EXPECT_NEAR (standard.second, 1.959964f, 1e-5f);
}
