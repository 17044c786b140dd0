/*
 * Computes averages, spreads, order statistics and correlations in one call each, with no shared
 * state. The averaging routines pass a per-element term to one summing helper, and the variances
 * and correlations first take a float mean and then sum deviations from it in a second pass.
 * Median and quantile partially order a scratch array, while the rank correlation sorts one twice.
 * Empty or degenerate input is settled by early returns or by letting 0 / 0 produce not-a-number.
 */
#include "dsp_routines/DescriptiveStatistics.h"

#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/SortRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{
constexpr double smallestNormalDouble = 2.2250738585072014e-308;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Float partial sums of runs of up to `run` terms, each added into a double total.
template <typename Term>
double blockedSum (int n, Term term, int run = 16)
{
    double total = 0.0;

    for (int i = 0; i < n;)
    {
        // Twenty terms with run 16 form runs of 16 and 4. Restarting the float partial limits how
        // much rounding error can build up before the double total takes over.
        const int end = std::min (n, i + run);
        float partial = 0.0f;

        for (; i < end; ++i)
            partial += term (i);

        total += partial;
    }

    return total;
}

std::unique_ptr<float[]> copyOf (const float* x, int n)
{
    std::unique_ptr<float[]> copy (new float[(size_t) n]);
    std::copy (x, x + n, copy.get());
    return copy;
}

// Median of a scratch array, reordered in place.
float medianInPlace (float* values, int n)
{
    const int half = n / 2;
    // Afterwards nothing before position half is larger than values[half]. For even n the lower
    // middle value is therefore the maximum of that front part: {4, 1, 3, 2} gives 3 and 2, hence
    // 2.5.
    std::nth_element (values, values + half, values + n);

    if ((n & 1) != 0)
        return values[half];

    return (values[half] + *std::max_element (values, values + half)) * 0.5f;
}

// A product of the geometric mean that left the range where it may safely multiply on is moved
// into the log accumulator; false when it has reached zero (or a negative value).
bool foldProduct (double& product, double& logTotal)
{
    if (product < smallestNormalDouble)
        return false;

    // The limits leave room for one more float factor: 5.28e269 times the largest float, 3.4e38,
    // still fits a double, and 1.89e-270 times the smallest normal float stays a normal double.
    // NaN fails these comparisons and travels on to the result.
    if (product < 1.8928853907503372e-270 || product > 5.282940343299123e269)
    {
        logTotal += std::log (product);
        product = 1.0;
    }

    return true;
}
} // namespace

float statMean (const float* x, int n)
{
    // A negative count becomes 0, so the result is 0 / 0, not-a-number, instead of a zero divided
    // by a negative count.
    n = std::max (n, 0);
    return (float) blockedSum (n, [x] (int i)
                               { return x[i]; })
           / (float) n;
}

float statWeightedMean (const float* weights, const float* x, int n)
{
    n = std::max (n, 0);
    const double totalWeight = blockedSum (n, [weights] (int i)
                                           { return weights[i]; });
    const double weightedSum = blockedSum (
        n, [weights, x] (int i)
        { return weights[i] * x[i]; },
        4);

    // A negative or NaN total weight also fails this test and takes the plain mean.
    if (totalWeight >= smallestNormal)
        return (float) (weightedSum / totalWeight);

    return statMean (x, n);
}

float statVariance (const float* x, int n)
{
    if (n < 2)
        return 0.0f;

    const float mean = statMean (x, n);
    const double squares = blockedSum (n, [x, mean] (int i)
                                       {
        const float d = x[i] - mean;
        return d * d; });
    return (float) squares / (float) (n - 1);
}

float statWeightedVariance (const float* weights, const float* x, int n)
{
    n = std::max (n, 0);
    const float mean = statWeightedMean (weights, x, n);
    const double v1 = blockedSum (n, [weights] (int i)
                                  { return weights[i]; });
    const double v2 = blockedSum (n, [weights] (int i)
                                  { return weights[i] * weights[i]; });
    const double s = blockedSum (n, [weights, x, mean] (int i)
                                 {
        const float d = x[i] - mean;
        return weights[i] * (d * d); });

    // With n weights of 1, v1 and v2 both equal n and the factor reduces to 1 / (n - 1), matching
    // statVariance. A single non-zero weight makes v1 * v1 equal v2, which would divide by zero,
    // so it falls back.
    if (v1 * v1 > v2)
        return (float) (s * v1 / (v1 * v1 - v2));

    return statVariance (x, n);
}

float statMeanAbsDeviation (const float* x, int n, float centre)
{
    n = std::max (n, 0);
    return (float) blockedSum (n, [x, centre] (int i)
                               { return std::fabs (x[i] - centre); })
           / (float) n;
}

float statMedian (const float* x, int n)
{
    if (n < 1)
        return notANumber;

    auto copy = copyOf (x, n);
    return medianInPlace (copy.get(), n);
}

float statMedianAbsDeviation (const float* x, int n)
{
    if (n < 1)
        return notANumber;

    // For {1, 2, 3, 4, 100} the median is 3, the deviations are 2, 1, 0, 1, 97 and the result is
    // 1.
    const float median = statMedian (x, n);
    std::unique_ptr<float[]> deviations (new float[(size_t) n]);

    for (int i = 0; i < n; ++i)
        deviations[(size_t) i] = std::fabs (x[i] - median);

    return medianInPlace (deviations.get(), n);
}

float statQuantile (const float* x, float q, int n)
{
    // A zero-based fractional rank: n = 4 and q = 0.5 give 1.5, halfway between the second and
    // third smallest.
    const double a = (double) n * q - 0.5;

    if (n < 1 || std::isnan (a))
        return notANumber;

    if (a <= 0.0)
        return *std::min_element (x, x + n);

    if (a >= n - 1)
        return *std::max_element (x, x + n);

    // The two clamps above leave k between 0 and n - 2, so the cast is in range and an element k +
    // 1 exists.
    const int k = (int) a;
    auto copy = copyOf (x, n);
    float* values = copy.get();
    std::nth_element (values, values + k, values + n);
    const float lo = values[k];
    // Everything after position k is at least lo, so the minimum there is the next order
    // statistic, without a full sort.
    const float hi = *std::min_element (values + k + 1, values + n);
    return lo + (hi - lo) * (float) (a - k);
}

float statGeometricMean (const float* x, int n)
{
    n = std::max (n, 0);

    // Two interleaved products halve the number of range checks per element's worth of
    // headroom; the log accumulator takes them over before they can overflow or underflow.
    double products[2] = { 1.0, 1.0 };
    double logTotal = 0.0;
    const int paired = n & ~1;

    for (int i = 0; i < paired; ++i)
    {
        double& product = products[i & 1];
        product *= x[i];

        if (! foldProduct (product, logTotal))
            return 0.0f;
    }

    // An odd count leaves one element over, which joins the first product.
    if (paired < n)
    {
        products[0] *= x[n - 1];

        if (! foldProduct (products[0], logTotal))
            return 0.0f;
    }

    // Inside these limits the two products can be multiplied without leaving the normal double
    // range, since the limits squared are about 2.2e-308 and 1.8e308; one logarithm then suffices.
    const auto outside = [] (double p)
    { return p < 1.4916696379081875e-154 || p > 1.3407794522134665e154; };
    const double logProduct = outside (products[0]) || outside (products[1]) ? std::log (products[0]) + std::log (products[1])
                                                                             : std::log (products[0] * products[1]);
    // {2, 8} gives log (16) / 2 and so 4. With n = 0 this is 0 / 0, not-a-number.
    return std::exp ((float) (logTotal + logProduct) / (float) n);
}

float statHarmonicMean (const float* x, int n)
{
    n = std::max (n, 0);

    // Written as a negated comparison so that NaN is caught too. It also keeps zero out of the
    // reciprocals below.
    for (int i = 0; i < n; ++i)
        if (! (x[i] >= smallestNormal))
            return 0.0f;

    const double reciprocals = blockedSum (n, [x] (int i)
                                           { return 1.0f / x[i]; });
    return (float) (n / reciprocals);
}

float statCovariance (const float* x, const float* y, int n)
{
    n = std::max (n, 0);
    const float meanX = statMean (x, n);
    const float meanY = statMean (y, n);
    const double products = blockedSum (n, [=] (int i)
                                        { return (y[i] - meanY) * (x[i] - meanX); });
    return (float) products / (float) n;
}

float statPearson (const float* x, const float* y, int n)
{
    if (n < 2)
        return 0.0f;

    const float meanX = statMean (x, n);
    const float meanY = statMean (y, n);
    const double sxx = blockedSum (n, [=] (int i)
                                   { return (x[i] - meanX) * (x[i] - meanX); });
    const double syy = blockedSum (n, [=] (int i)
                                   { return (y[i] - meanY) * (y[i] - meanY); });
    const double sxy = blockedSum (n, [=] (int i)
                                   { return (x[i] - meanX) * (y[i] - meanY); });
    const double den = std::sqrt (sxx * syy);
    // A NaN denominator fails the comparison as well and gives 0.
    return den >= smallestNormal ? (float) (sxy / den) : 0.0f;
}

float statSpearman (const float* x, const float* y, int n)
{
    if (n < 2)
        return 0.0f;

    auto values = copyOf (x, n);
    std::unique_ptr<std::int32_t[]> order (new std::int32_t[(size_t) n]);
    // order now lists the positions of x from largest to smallest, which the loop below uses to
    // gather y in that sequence.
    sortDescendingWithIndex (values.get(), order.get(), n);

    for (int l = 0; l < n; ++l)
        values[(size_t) l] = y[order[(size_t) l]];

    // Sorting the gathered y leaves in order[l] the x-rank of the l-th largest y.
    sortDescendingWithIndex (values.get(), order.get(), n);
    double squares = 0.0;

    for (int l = 0; l < n; ++l)
    {
        // For x = {3, 1, 2} and y = {10, 30, 20} the gathered y is {10, 20, 30}, order becomes {2,
        // 1, 0}, the squares sum to 8 and the result is 1 - 48 / 24 = -1.
        const double d = (double) order[(size_t) l] - l;
        squares += d * d;
    }

    const float count = (float) n;
    return 1.0f - 6.0f * (float) squares / ((count * count - 1.0f) * count);
}

float statKendallTau (const float* x, const float* y, int n)
{
    if (n < 2)
        return 0.0f;

    // The number of pairs grows as n (n - 1) / 2, which passes the 32-bit range near n = 65537.
    std::int64_t score = 0;

    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            score += std::signbit ((y[j] - y[i]) * (x[j] - x[i])) ? -1 : 1;

    const float count = (float) n;
    // Dividing twice the score by n^2 - n is the score per pair: three elements with one
    // discordant pair score 1 and give 1/3.
    return (float) score * 2.0f / (count * count - count);
}
