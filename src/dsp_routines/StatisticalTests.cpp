/*
 * Computes histograms, quantile pairs, outlier scores and two significance tests on arrays owned
 * by the caller, keeping no state between calls. Medians, means, variances and the farthest value
 * come from the descriptive and vector routines, the tail and quantile functions from the special
 * functions. The Grubbs and Student tests both reduce their data to a t value, cap the degrees of
 * freedom and read the p-value from upperTail. Degenerate input such as too few values or zero
 * spread is caught before it can reach a division.
 */
#include "dsp_routines/StatisticalTests.h"

#include "dsp_routines/DescriptiveStatistics.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/SpecialFunctions.h"
#include "dsp_routines/VectorRoutines.h"

#include <algorithm>
#include <cmath>

namespace
{
// Beyond this many degrees of freedom the t distribution is normal to single precision.
constexpr float largestDegreesOfFreedom = 1e6f;
// |t| beyond this multiple of the degrees of freedom has a tail below the smallest float.
constexpr float certainTailFactor = 28963.094f;

// Upper tail of the t distribution with nu degrees of freedom, as I_y (nu / 2, nu / 2).
float upperTail (float t, float nu)
{
    // t = 0 gives y = 0.5 and so a tail of one half; a large positive t drives y towards 0 and a
    // large negative t towards 1, so one formula serves both signs.
    const float y = 0.5f - 0.5f * t / std::sqrt (t * t + nu);
    return specialBetaI (y, nu * 0.5f, nu * 0.5f);
}
} // namespace

int statsHistogram (const float* values, int* bins, int count, int nBins, float low, float high)
{
    if (count < 1)
        return 0;

    if (nBins < 1)
        return count;

    // Four bins over [0, 2) give 2 bins per unit: 0.9 maps to p = 1.8 and bin 1, while 2.0 maps to
    // p = 4 = last and goes to bin 3.
    const float binsPerUnit = (float) nBins / (high - low);
    const float last = (float) nBins;
    int outside = 0;

    for (int i = 0; i < count; ++i)
    {
        const float p = (values[i] - low) * binsPerUnit;

        // The range is tested on the float, before the cast: truncation would pull p = -0.5 into
        // bin 0. A not-a-number fails both comparisons and ends up in outside.
        if (p >= 0.0f && p < last)
            ++bins[(int) p];
        else if (p == last)
            ++bins[nBins - 1];
        else
            ++outside;
    }

    return outside;
}

void statsQuantilePairs (float* reference, float* sample, int n, bool normal)
{
    if (n < 1)
        return;

    std::sort (sample, sample + n);

    if (! normal)
    {
        std::sort (reference, reference + n);
        return;
    }

    // For n = 4 the step is 0.2353 and the positions run 0.147, 0.382, 0.618, 0.853, symmetric
    // about one half. They are accumulated in double so that the rounding of a long run stays
    // small.
    const double step = 1.0 / ((double) n + 0.25);
    double position = 0.625 * step;

    for (int i = 0; i < n; ++i)
    {
        reference[i] = specialNormalQuantile ((float) position);
        position += step;
    }
}

int statsMadOutlierScores (float* scores, const float* x, int n, float k)
{
    if (n < 1)
        return 0;

    // scores first holds the absolute deviations, whose median is the MAD, and is then rescaled in
    // place.
    const float median = statMedian (x, n);

    for (int i = 0; i < n; ++i)
        scores[i] = std::fabs (x[i] - median);

    const float threshold = statMedian (scores, n) * k * 5.18f;

    // This also catches a zero or negative k, and keeps the reciprocal below from overflowing.
    if (threshold <= smallestNormal)
    {
        std::fill (scores, scores + n, -1.0f);
        return 0;
    }

    const float reciprocal = 1.0f / threshold;
    int outliers = 0;

    for (int i = 0; i < n; ++i)
    {
        // With median 10, MAD 1 and k = 1 the threshold is 5.18, so x = 20 scores 10 / 5.18 - 1 =
        // 0.93 and counts as an outlier.
        scores[i] = scores[i] * reciprocal - 1.0f;

        if (scores[i] > 0.0f)
            ++outliers;
    }

    return outliers;
}

float statsGrubbsTest (const float* x, int n, int* index, const float* meanVar)
{
    if (n < 1)
    {
        if (index != nullptr)
            *index = 0;

        return 0.0f;
    }

    const float mean = meanVar != nullptr ? meanVar[0] : statMean (x, n);
    const float variance = meanVar != nullptr ? meanVar[1] : statVariance (x, n);
    const int farthest = vectorFarthest (x, mean, n);

    // The index is stored before the size check, so it is valid for n = 1 and 2 as well.
    if (index != nullptr)
        *index = farthest;

    // The t value has n - 2 degrees of freedom, which must be at least 1.
    if (n < 3)
        return 0.0f;

    const float count = (float) n;
    const float deviation = x[farthest] - mean;
    // Working with the squared deviation avoids a square root and drops the side. For n = 4, mean
    // 4, variance 50/3 and farthest value 10, g = 144, the denominator is 150 - 144 = 6 and t =
    // sqrt (2 * 144 / 6) = 6.93.
    const float g = deviation * deviation * count;
    const float denominator = variance * (count - 1.0f) * (count - 1.0f) - g;
    float t = 0.0f;

    // The deviation can reach (n - 1) / sqrt (n) standard deviations only when every other value
    // is equal: the strongest evidence there is. With no deviation at all there is no outlier.
    if (denominator <= 0.0f)
    {
        // When g is zero too, t stays 0, the tail is one half and the result is n.
        if (g > 0.0f)
            return 0.0f;
    }
    else
    {
        t = std::sqrt ((count - 2.0f) * g / denominator);
    }

    const float nu = std::min (count - 2.0f, largestDegreesOfFreedom);
    // The factor 2 covers both sides, and n corrects for having picked the most extreme of n
    // values.
    return upperTail (t, nu) * 2.0f * count;
}

FloatPair statsStudentTTest (float mu, int na, float meanA, float varA, bool oneSided, int nb, float meanB, float varB, float* tOut)
{
    // At least two values per group keep the degrees of freedom positive, and the variance floor
    // keeps the divisions finite for constant data.
    const float countA = (float) std::max (na, 2);
    const float sa = std::max (varA, smallestNormal);
    float nu = 0.0f;
    float effect = 0.0f;
    float t = 0.0f;

    if (nb < 1)
    {
        nu = countA - 1.0f;
        effect = (meanA - mu) / std::sqrt (sa);
        t = std::sqrt (countA) * effect;
    }
    else
    {
        const float countB = (float) std::max (nb, 2);
        const float sb = std::max (varB, smallestNormal);
        nu = countA + countB - 2.0f;
        // The square root is the reciprocal of the pooled standard deviation, so effect is the
        // mean difference in standard deviations. Two groups of 8 then give t = sqrt (64 / 16) *
        // effect = 2 * effect.
        effect = (meanA - meanB - mu) * std::sqrt (nu / ((countA - 1.0f) * sa + (countB - 1.0f) * sb));
        t = std::sqrt (countA * countB / (countA + countB)) * effect;
    }

    if (tOut != nullptr)
        *tOut = t;

    nu = std::min (nu, largestDegreesOfFreedom);
    // Settling extreme t values here also keeps t * t in upperTail from overflowing.
    const bool certain = std::fabs (t) >= certainTailFactor * nu;
    float p = 0.0f;

    // One-sided, a hugely negative t means p = 1; two-sided, the sign is dropped and the upper
    // tail doubled.
    if (oneSided)
        p = certain ? (t > 0.0f ? 0.0f : 1.0f) : upperTail (t, nu);
    else
        p = certain ? 0.0f : 2.0f * upperTail (std::fabs (t), nu);

    return { p, effect };
}
