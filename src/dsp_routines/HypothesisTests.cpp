/*
 * Turns variances, counts or samples into p-values by reducing each statistic to a tail of a
 * chi-square, F, t or binomial distribution. Chi-square tails go through lowerGammaP, while F and
 * binomial tails are read straight from the incomplete beta function. testLevene summarises
 * absolute deviations and hands them to the t test. The functions share no state, but
 * testChiSquareFit overwrites the expected counts it is given.
 */
#include "dsp_routines/HypothesisTests.h"

#include "dsp_routines/DescriptiveStatistics.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/SpecialFunctions.h"
#include "dsp_routines/StatisticalTests.h"
#include "dsp_routines/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{

// P (a, x), with an infinite x (a statistic pushed out by a zero expectation) certain.
float lowerGammaP (float a, float x)
{
    return std::isinf (x) && x > 0.0f ? 1.0f : specialGammaP (a, x);
}

float degreesOfFreedom (int count)
{
    // A single value still gets one degree of freedom, which keeps the gamma and beta shape
    // parameters at 0.5 or more.
    return (float) std::max (count - 1, 1);
}

// Two-sided p-value from the smaller of the two tails given one of them.
float doubledTail (float tail)
{
    // Folding about 1 selects the other tail when this one exceeds one half: 0.9 doubles to 1.8
    // and gives 0.2, which is twice 0.1.
    const float twice = 2.0f * tail;
    return twice > 1.0f ? 2.0f - twice : twice;
}

float chiSquareAgainst (float variance, float df, float hypothesised, bool oneSided)
{
    // Settled before the division below, where the hypothesised variance is the divisor.
    if (hypothesised < smallestNormal)
    {
        const bool bothZero = variance < smallestNormal;

        if (oneSided)
            return bothZero ? 0.5f : 0.0f;

        return bothZero ? 1.0f : 0.0f;
    }

    // The statistic is variance * df / hypothesised, and halving both it and df gives the gamma
    // arguments: variance 2, df 10 and hypothesised 1 give P (5, 10).
    const float below = lowerGammaP (df * 0.5f, variance * (df * 0.5f) / hypothesised);
    return oneSided ? 1.0f - below : doubledTail (below);
}

// Absolute deviations of a copy of x from its mean or median: {mean, variance} of them.
FloatPair absoluteDeviationStats (const float* x, int n, bool useMedian)
{
    std::unique_ptr<float[]> deviations (new float[(size_t) n]);
    const float centre = useMedian ? statMedian (x, n) : statMean (x, n);

    for (int i = 0; i < n; ++i)
        deviations[(size_t) i] = std::fabs (x[i] - centre);

    return { statMean (deviations.get(), n), statVariance (deviations.get(), n) };
}
} // namespace

float testVariance (float variance1, int count1, float variance2, int count2, bool oneSided)
{
    const float df1 = degreesOfFreedom (count1);

    if (count2 < 1)
        return chiSquareAgainst (variance1, df1, variance2, oneSided);

    const float df2 = degreesOfFreedom (count2);

    if (variance1 < smallestNormal && variance2 < smallestNormal)
        return oneSided ? 0.5f : 1.0f;

    // Working with sums of squares avoids forming variance1 / variance2, so one zero variance is
    // acceptable. Variances 4 and 1 with 10 degrees of freedom each give 10 / 50 = 0.2 as the beta
    // argument.
    const float weighted1 = variance1 * df1;
    const float weighted2 = variance2 * df2;
    const float upper = specialBetaI (weighted2 / (weighted1 + weighted2), df2 * 0.5f, df1 * 0.5f);

    if (oneSided)
        return upper;

    if (variance1 > variance2)
        return doubledTail (upper);

    // Swapping the roles yields the lower tail directly instead of as 1 minus a value near 1.
    return doubledTail (specialBetaI (weighted1 / (weighted1 + weighted2), df1 * 0.5f, df2 * 0.5f));
}

float testLevene (const float* x, int count1, const float* y, int count2, bool oneSided, bool useMedian)
{
    if (count1 < 1 || count2 < 1)
        return std::numeric_limits<float>::quiet_NaN();

    const FloatPair a = absoluteDeviationStats (x, count1, useMedian);
    const FloatPair b = absoluteDeviationStats (y, count2, useMedian);
    return statsStudentTTest (0.0f, count1, a.first, a.second, oneSided, count2, b.first, b.second, nullptr).first;
}

FloatPair testChiSquareFit (const float* observed, float* expected, int count, int ddof, bool yates)
{
    if (count < 1)
        return { 1.0f, 0.0f };

    // Only the proportions of expected matter: observed {10, 20, 30} with expected {1, 1, 1} gives
    // a scale of 20 and a statistic of 5 + 0 + 5 = 10.
    const float scale = vectorSum (observed, count) / vectorSum (expected, count);
    double statistic = 0.0;

    for (int i = 0; i < count; ++i)
    {
        expected[i] = scale * expected[i];
        const float difference = yates ? std::fabs (observed[i] - expected[i]) - 0.5f : observed[i] - expected[i];
        statistic += difference * difference / expected[i];
    }

    const float x = (float) statistic;
    const float df = (float) std::max (count - ddof, 1);
    return { 1.0f - lowerGammaP (df * 0.5f, x * 0.5f), x };
}

float testBinomial (float p, int k, int n, bool oneSided)
{
    // Once this has passed, n - k + 1 is at least 1, as the beta function's second parameter
    // requires.
    if (k > n)
        return 0.0f;

    if (oneSided)
        return k <= 0 ? 1.0f : specialBetaI (p, (float) k, (float) (n - k + 1));

    // No count of successes lies below a negative k.
    if (k < 0)
        return 0.0f;

    float tail = 0.0f;

    // k = 8 of n = 10 at p = 0.5 lies above 5, so the tail is P (X >= 8), about 0.055. At k == n
    // the lower tail is the whole distribution, and its beta form would have a zero parameter.
    if ((float) k > (float) n * p)
        tail = specialBetaI (p, (float) k, (float) (n - k + 1));
    else if (k == n)
        return 1.0f;
    else
        tail = specialBetaI (1.0f - p, (float) (n - k), (float) (k + 1));

    // Capped rather than folded, because both tails include k itself and can each exceed one half:
    // k = 5 of 10 at p = 0.5 gives 0.623 twice over.
    const float twice = 2.0f * tail;
    return twice > 1.0f ? 1.0f : twice;
}
