/*
 * Tests the float array routines against slower long double or one-element-at-a-time models.
 * Element-wise routines sit in a shared table, elementCases(), which serves the accuracy,
 * empty-count and allocation tests; reductions, searches, movers, conversions and calculus
 * routines have tests of their own. Many tests loop over remainderLengths so that vector blocks
 * and leftover elements both run. Writing routines often get one guard element behind the n real
 * ones, which must survive. Further tests fix tie-breaking, NaN, signed zero, overlap and
 * short-array rules.
 */
#include "dsp_routines/VectorRoutines.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace routine_test;

namespace
{
// Sits one past the elements a routine may touch, so a write beyond n changes it. The value is
// exact in float and far outside the -2 to 2 range of the element-wise inputs.
constexpr float vectorGuard = 12345.0f;

// Couples a routine with its per-element model. Both take a second operand b so that one signature
// fits unary and binary routines; the unary ones ignore it. The ulps field is the error allowance
// passed to withinUlps.
struct ElementCase
{
    const char* name;
    std::function<void (float*, const float*, int)> run;
    std::function<long double (long double v, long double b)> reference;
    int ulps;
};

const std::vector<ElementCase>& elementCases()
{
    // Built on the first call and then shared by reference. Constants such as 0.3f stay float in
    // the models, because 0.3L is a different number from the one the routine receives. The
    // multiplyAdd model rounds the product to float before adding. The clamp routine takes its
    // count second and the upper bound before the lower. Negative inputs also reach sqrt, where
    // routine and model both give NaN.
    static const std::vector<ElementCase> cases {
        { "scale", [] (float* v, const float*, int n)
          { vectorScale (v, 0.75f, n); },
          [] (long double v, long double)
          { return v * 0.75L; },
          0 },
        { "fill", [] (float* v, const float*, int n)
          { vectorFill (v, -0.3f, n); },
          [] (long double, long double)
          { return (long double) -0.3f; },
          0 },
        { "addScalar", [] (float* v, const float*, int n)
          { vectorAddScalar (v, 0.3f, n); },
          [] (long double v, long double)
          { return v + 0.3f; },
          0 },
        { "subtractScalar", [] (float* v, const float*, int n)
          { vectorSubtractScalar (v, 0.3f, n); },
          [] (long double v, long double)
          { return v - 0.3f; },
          0 },
        { "add", [] (float* v, const float* b, int n)
          { vectorAdd (v, b, n); },
          [] (long double v, long double b)
          { return v + b; },
          0 },
        { "subtract", [] (float* v, const float* b, int n)
          { vectorSubtract (v, b, n); },
          [] (long double v, long double b)
          { return v - b; },
          0 },
        { "multiply", [] (float* v, const float* b, int n)
          { vectorMultiply (v, b, n); },
          [] (long double v, long double b)
          { return v * b; },
          0 },
        { "multiplyAdd", [] (float* v, const float* b, int n)
          { vectorMultiplyAdd (v, b, -1.3f, n); },
          [] (long double v, long double b)
          { return v + (float) (b * -1.3f); },
          1 },
        { "max", [] (float* v, const float* b, int n)
          { vectorMax (v, b, n); },
          [] (long double v, long double b)
          { return v > b ? v : b; },
          0 },
        { "min", [] (float* v, const float* b, int n)
          { vectorMin (v, b, n); },
          [] (long double v, long double b)
          { return v < b ? v : b; },
          0 },
        { "clamp", [] (float* v, const float*, int n)
          { vectorClamp (v, n, 0.5f, -0.25f); },
          [] (long double v, long double)
          { return std::clamp (v, -0.25L, 0.5L); },
          0 },
        { "floorMagnitude", [] (float* v, const float*, int n)
          { vectorFloorMagnitude (v, 0.3f, 0.1f, n); },
          [] (long double v, long double)
          { return std::fabs (v) <= 0.3f ? (v >= 0 ? 0.1f : -0.1f) : v; },
          0 },
        { "abs", [] (float* v, const float*, int n)
          { vectorAbs (v, n); },
          [] (long double v, long double)
          { return std::fabs (v); },
          0 },
        { "sign", [] (float* v, const float*, int n)
          { vectorSign (v, n); },
          [] (long double v, long double)
          { return v < 0 ? -1.0L : 1.0L; },
          0 },
        { "reciprocal", [] (float* v, const float*, int n)
          { vectorReciprocal (v, n); },
          [] (long double v, long double)
          { return 1.0L / v; },
          0 },
        { "sqrt", [] (float* v, const float*, int n)
          { vectorSqrt (v, n); },
          [] (long double v, long double)
          { return std::sqrt (v); },
          0 },
        { "sin", [] (float* v, const float*, int n)
          { vectorSin (v, n); },
          [] (long double v, long double)
          { return std::sin (v); },
          1 },
        { "cos", [] (float* v, const float*, int n)
          { vectorCos (v, n); },
          [] (long double v, long double)
          { return std::cos (v); },
          1 },
        { "exp", [] (float* v, const float*, int n)
          { vectorExp (v, n); },
          [] (long double v, long double)
          { return std::exp (v); },
          1 },
    };
    return cases;
}

// Appends the guard to a copy. Callers must go on passing n rather than size(), or the guard
// becomes part of the data.
std::vector<float> withGuard (std::vector<float> values)
{
    values.push_back (vectorGuard);
    return values;
}

// Sums term (i) for each index of v, which supplies just the length, and stores the sum of
// absolute terms in magnitudes. The second figure scales error limits when terms cancel: 1 and -1
// total 0 but have magnitude 2. An empty v gives zero for both.
long double sumOf (const std::vector<float>& v, const std::function<long double (int)>& term, long double* magnitudes)
{
    long double total = 0.0L;
    *magnitudes = 0.0L;

    for (int i = 0; i < (int) v.size(); ++i)
    {
        total += term (i);
        *magnitudes += std::fabs (term (i));
    }

    return total;
}
} // namespace

TEST (VectorRoutines, ElementWiseRoutinesMatchLongDoubleAtEveryRemainder)
{
    for (const auto& routine : elementCases())
    {
        for (const int n : remainderLengths)
        {
            SCOPED_TRACE (::testing::Message() << routine.name << " n=" << n);
            // The routine overwrites v, so the model reads from this separate copy. Seeds vary
            // with n and differ between the two operands.
            const auto input = randomFloats (n, 11u + (unsigned) n, -2.0f, 2.0f);
            const auto second = withGuard (randomFloats (n, 23u + (unsigned) n, -2.0f, 2.0f));
            auto v = withGuard (input);

            routine.run (v.data(), second.data(), n);

            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (withinUlps (v[(size_t) i], routine.reference (input[(size_t) i], second[(size_t) i]), routine.ulps)) << "at " << i;

            EXPECT_EQ (v.back(), vectorGuard);
        }
    }
}

TEST (VectorRoutines, ElementWiseRoutinesDoNothingForCountsOfZeroOrLess)
{
    for (const int n : { 0, -1, -16 })
    {
        for (const auto& routine : elementCases())
        {
            // Real data stands behind the pointers, so a routine that handled even one element for
            // a zero or negative count would be caught by the comparison.
            std::vector<float> v { 1.5f, -2.0f, 3.0f };
            const std::vector<float> b { 4.0f, 5.0f, 6.0f };
            routine.run (v.data(), b.data(), n);
            EXPECT_EQ (v, (std::vector<float> { 1.5f, -2.0f, 3.0f })) << routine.name << " n=" << n;
        }
    }
}

TEST (VectorRoutines, ReductionsMatchLongDoubleAtEveryRemainder)
{
    for (const int n : remainderLengths)
    {
        SCOPED_TRACE (::testing::Message() << "n=" << n);
        const auto v = randomFloats (n, 101u + (unsigned) n, -3.0f, 5.0f);
        const auto b = randomFloats (n, 202u + (unsigned) n, -4.0f, 2.0f);
        long double magnitudes = 0.0L;

        // Each sumOf call replaces magnitudes, so the check that uses it has to come before the
        // next sum.
        const auto sum = sumOf (
            v, [&] (int i)
            { return (long double) v[(size_t) i]; },
            &magnitudes);
        EXPECT_NEAR (vectorSum (v.data(), n), sum, reductionTolerance (sum, magnitudes));

        const auto dot = sumOf (
            v, [&] (int i)
            { return (long double) v[(size_t) i] * b[(size_t) i]; },
            &magnitudes);
        EXPECT_NEAR (vectorDot (v.data(), b.data(), n), dot, reductionTolerance (dot, magnitudes));

        // The extra allowance in the check below grows with the additions per lane: for n = 100 it
        // is (25 + 4) * floatEpsilon * magnitudes.
        const auto distance = sumOf (
            v, [&] (int i)
            { const long double d = (long double) v[(size_t) i] - b[(size_t) i]; return d * d; },
            &magnitudes);
        // The distance may be summed in single precision throughout, four lanes at a time.
        EXPECT_NEAR (vectorDistanceSquared (v.data(), b.data(), n), distance, reductionTolerance (distance, magnitudes) + (n / 4 + 4) * floatEpsilon * magnitudes);

        const auto energy = sumOf (
            v, [&] (int i)
            { return (long double) v[(size_t) i] * v[(size_t) i]; },
            &magnitudes);
        // Squares cannot cancel, so the energy serves as its own sum of magnitudes. For the norm,
        // an error e in the energy becomes about e / (2 * sqrt (energy)), and the tiny 1e-30 term
        // keeps that division finite when the energy is zero.
        const auto energyTolerance = reductionTolerance (energy, energy);
        EXPECT_NEAR (vectorEnergy (v.data(), n), energy, energyTolerance);
        EXPECT_NEAR (vectorNorm (v.data(), n), std::sqrt (energy), energyTolerance / (2 * std::sqrt (energy) + 1e-30L) + 1e-6L);

        // Means and the normalising factor divide by n or by the norm, so an empty vector has no
        // finite reference here. Its results are set out in the count-rule test.
        if (n > 0)
        {
            EXPECT_NEAR (vectorMeanSquare (v.data(), n), energy / n, energyTolerance / n + 1e-6L);
            EXPECT_NEAR (vectorRms (v.data(), n), std::sqrt (energy / n), 1e-5L);

            // Works on a copy because v is needed to confirm that the returned factor is exactly
            // the one applied: v[i] * factor in float must equal the stored value.
            auto normalised = v;
            const float factor = vectorNormalise (normalised.data(), n);
            EXPECT_NEAR (factor, 1.0L / std::sqrt (energy), 1e-5L / std::sqrt (energy));
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (normalised[(size_t) i], v[(size_t) i] * factor);
        }
    }
}

TEST (VectorRoutines, SumsKeepSmallTermsBehindALargeOne)
{
    // A float running sum would swallow every one behind 1e8; partial sums of short runs lose at
    // most the ones of the run that holds 1e8.
    std::vector<float> v (1000, 1.0f);
    // Floats near 1e8 are 8 apart, so adding 1 to such a total rounds straight back. The tolerance
    // of 16 is two of those steps, far less than the 999 that would go missing from a plain float
    // sum.
    v[0] = 1.0e8f;
    EXPECT_NEAR (vectorSum (v.data(), 1000), 1.0e8 + 999.0, 16.0);
    EXPECT_NEAR (vectorDot (v.data(), std::vector<float> (1000, 1.0f).data(), 1000), 1.0e8 + 999.0, 16.0);
}

TEST (VectorRoutines, CountRulesOfTheReductionsAndSearches)
{
    std::vector<float> v { 3.0f, -4.0f };
    // With no elements, sums are zero, means are NaN and the normalising factor is 1. The searches
    // return 0, the same as a real hit at the first element, so a caller must check the count
    // itself.
    for (const int n : { 0, -5 })
    {
        EXPECT_EQ (vectorSum (v.data(), n), 0.0f);
        EXPECT_EQ (vectorEnergy (v.data(), n), 0.0f);
        EXPECT_EQ (vectorNorm (v.data(), n), 0.0f);
        EXPECT_EQ (vectorDot (v.data(), v.data(), n), 0.0f);
        EXPECT_EQ (vectorDistanceSquared (v.data(), v.data(), n), 0.0f);
        EXPECT_TRUE (std::isnan (vectorMeanSquare (v.data(), n)));
        EXPECT_TRUE (std::isnan (vectorRms (v.data(), n)));
        EXPECT_EQ (vectorNormalise (v.data(), n), 1.0f);
        EXPECT_EQ (vectorArgMax (v.data(), n), 0);
        EXPECT_EQ (vectorArgMin (v.data(), n), 0);
        EXPECT_EQ (vectorFarthest (v.data(), 0.0f, n), 0);
        EXPECT_EQ (vectorNearest (v.data(), 0.0f, n), 0);
    }
    EXPECT_EQ (v, (std::vector<float> { 3.0f, -4.0f }));
}

TEST (VectorRoutines, NormaliseScalesToUnitNormOrLeavesTinyAndInvalidVectors)
{
    // The norm of 3, 4 is 5, so the returned factor is 1 / 5, not the norm.
    std::vector<float> v { 3.0f, 4.0f };
    EXPECT_FLOAT_EQ (vectorNormalise (v.data(), 2), 0.2f);
    EXPECT_FLOAT_EQ (v[0], 0.6f);
    EXPECT_FLOAT_EQ (v[1], 0.8f);

    // Zero, a norm too small to use and NaN lead to the same outcome: factor 1 and data left as it
    // was. The bits are compared below because NaN does not equal itself.
    for (const auto& untouched : { std::vector<float> { 0.0f, 0.0f, 0.0f }, std::vector<float> { 1e-30f, -1e-30f, 0.0f }, std::vector<float> { 1.0f, notANumber, 2.0f } })
    {
        auto copy = untouched;
        EXPECT_EQ (vectorNormalise (copy.data(), 3), 1.0f);
        for (size_t i = 0; i < copy.size(); ++i)
            EXPECT_TRUE (sameBits (copy[i], untouched[i]));
    }
}

TEST (VectorRoutines, SearchesTakeTheLowestIndexOnTies)
{
    // The ties decide these results. The peak 5 first appears at index 1 and the trough 0 at index
    // 4. In far, the distances from 1 are 0, 3, 3, 3, 0, giving index 1. In near, 1 and 2 are both
    // 0.5 from 1.5, giving index 0.
    const std::vector<float> peaks { 1, 5, 5, 2, 5 };
    const std::vector<float> troughs { 3, 1, 1, 3, 0, 0 };
    const std::vector<float> far { 1, 4, -2, 4, 1 };
    const std::vector<float> near { 1, 2, 0, 3 };
    EXPECT_EQ (vectorArgMax (peaks.data(), 5), 1);
    EXPECT_EQ (vectorArgMin (troughs.data(), 6), 4);
    EXPECT_EQ (vectorFarthest (far.data(), 1.0f, 5), 1);
    EXPECT_EQ (vectorNearest (near.data(), 1.5f, 4), 0);
    EXPECT_EQ (vectorFarthest (far.data(), 100.0f, 1), 0);
    EXPECT_EQ (vectorNearest (far.data(), 100.0f, 1), 0);
}

TEST (VectorRoutines, SearchesAgreeWithBruteForceAtEveryRemainder)
{
    for (const int n : remainderLengths)
    {
        // Just nineteen integer values are possible, so longer arrays must contain repeats and
        // exercise the tie rule. The strict comparisons below keep the earlier index when values
        // or distances are equal.
        const auto v = randomIntegers (n, 7u + (unsigned) n, -9, 9);
        int argMax = 0, argMin = 0, farthest = 0, nearest = 0;
        for (int i = 0; i < n; ++i)
        {
            const auto value = v[(size_t) i];
            argMax = value > v[(size_t) argMax] ? i : argMax;
            argMin = value < v[(size_t) argMin] ? i : argMin;
            farthest = std::fabs (value - 2.5f) > std::fabs (v[(size_t) farthest] - 2.5f) ? i : farthest;
            nearest = std::fabs (value + 3.0f) < std::fabs (v[(size_t) nearest] + 3.0f) ? i : nearest;
        }
        EXPECT_EQ (vectorArgMax (v.data(), n), argMax) << n;
        EXPECT_EQ (vectorArgMin (v.data(), n), argMin) << n;
        EXPECT_EQ (vectorFarthest (v.data(), 2.5f, n), n < 2 ? 0 : farthest) << n;
        EXPECT_EQ (vectorNearest (v.data(), -3.0f, n), n < 2 ? 0 : nearest) << n;
    }
}

TEST (VectorRoutines, SignAbsFloorAndClampFollowTheBits)
{
    // The sign bit decides, so -0.0 gives -1 and +0.0 gives 1. Zero does not map to zero.
    std::vector<float> signs { 0.0f, -0.0f, -3.0f, 2.0f };
    vectorSign (signs.data(), 4);
    EXPECT_EQ (signs, (std::vector<float> { 1.0f, -1.0f, -1.0f, 1.0f }));

    // Clearing the sign bit has to work for NaN and -0.0 too. The zero is checked by its bits,
    // since -0.0 and 0.0 compare equal.
    std::vector<float> magnitudes { -0.0f, -notANumber, -2.0f };
    vectorAbs (magnitudes.data(), 3);
    EXPECT_TRUE (sameBits (magnitudes[0], 0.0f));
    EXPECT_FALSE (std::signbit (magnitudes[1]));
    EXPECT_EQ (magnitudes[2], 2.0f);

    // The threshold is inclusive, so -0.5 becomes -0.25. Here -0.0 becomes +0.25, because the sign
    // comes from a comparison with zero, unlike in vectorSign. Values beyond the threshold pass
    // through.
    std::vector<float> floored { -0.5f, -0.0f, 0.6f, 0.0f, -0.7f };
    vectorFloorMagnitude (floored.data(), 0.5f, 0.25f, 5);
    EXPECT_EQ (floored, (std::vector<float> { -0.25f, 0.25f, 0.6f, 0.25f, -0.7f }));

    // NaN comes out as the upper bound, 0.5, so the clamped array is free of NaN.
    std::vector<float> clamped { 4.0f, -3.0f, notANumber, 0.1f };
    vectorClamp (clamped.data(), 4, 0.5f, -1.0f);
    EXPECT_EQ (clamped, (std::vector<float> { 0.5f, -1.0f, 0.5f, 0.1f }));
}

TEST (VectorRoutines, LogFastFollowsTheBitsAndStaysCloseToTheLogarithm)
{
    // The logarithm is built from the exponent and mantissa bits. A zero has exponent field 0,
    // read as -127, and gives -127 * ln 2 = -88.0297 instead of minus infinity. The sign is
    // ignored, so -2 gives ln 2.
    std::vector<float> v { 1.0f, 0.0f, -2.0f };
    vectorLogFast (v.data(), 3);
    EXPECT_EQ (v[0], 0.0f);
    EXPECT_NEAR (v[1], -88.029694f, 1e-4f);
    EXPECT_NEAR (v[2], 0.693147f, 1e-5f);

    for (const int n : remainderLengths)
    {
        // The inputs span both sides of 1, so positive and negative logarithms are checked. The
        // limit is absolute, which suits results close to zero.
        const auto input = randomFloats (n, 5u + (unsigned) n, 1e-3f, 1e3f);
        auto logs = input;
        vectorLogFast (logs.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (logs[(size_t) i], std::log ((long double) input[(size_t) i]), 2e-6L) << input[(size_t) i];
    }
}

TEST (VectorRoutines, FloatToInt32RoundsHalvesAwayFromZeroAndSaturates)
{
    struct Case
    {
        float in;
        std::int32_t out;
    };
    // Out-of-range values stop at the integer limits, and NaN maps to the minimum. The minimum is
    // written as -2147483647 - 1 because 2147483648 does not fit in a 32-bit int. 2147483520 is
    // the largest float below 2^31, so it must still convert exactly. In the last row floats are 1
    // apart, so adding 0.5 lands on a tie and rounds to the even 8388610.
    const Case cases[] = {
        { 0.5f, 1 },
        { -0.5f, -1 },
        { 2.49f, 2 },
        { -2.51f, -3 },
        { 2.5f, 3 },
        { -1.5f, -2 },
        { -0.0f, 0 },
        { 3e9f, 2147483647 },
        { -3e9f, -2147483647 - 1 },
        { 2147483520.0f, 2147483520 },
        { 2147483648.0f, 2147483647 },
        { -2147483648.0f, -2147483647 - 1 },
        { notANumber, -2147483647 - 1 },
        { std::numeric_limits<float>::infinity(), 2147483647 },
        // The half is added in single precision, so the sum rounds before the truncation.
        { 0.49999997f, 1 },
        { 8388609.0f, 8388610 },
    };

    for (const auto& c : cases)
    {
        // No row expects 7, so a result that was not written shows up.
        std::int32_t out = 7;
        convertFloatToInt32 (&out, &c.in, 1);
        EXPECT_EQ (out, c.out) << c.in;
    }
}

TEST (VectorRoutines, ConversionsCopiesAndStridedGather)
{
    for (const int n : remainderLengths)
    {
        const auto src = randomFloats (n, 31u + (unsigned) n, -1e6f, 1e6f);
        // Each destination has one extra element with a marker value, checked after the loop, to
        // catch a write past n.
        std::vector<double> wide ((size_t) n + 1, -1.0);
        convertFloatToDouble (wide.data(), src.data(), n);
        std::vector<float> narrow ((size_t) n + 1, vectorGuard);
        // Each float is exact as a double, so widening and narrowing must return the original
        // values without a tolerance.
        convertDoubleToFloat (narrow.data(), wide.data(), n);
        std::vector<std::int32_t> ints ((size_t) n + 1, 99);
        convertFloatToInt32 (ints.data(), src.data(), n);

        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (wide[(size_t) i], (double) src[(size_t) i]);
            ASSERT_EQ (narrow[(size_t) i], src[(size_t) i]);
            ASSERT_EQ (ints[(size_t) i], (std::int32_t) std::lround (src[(size_t) i]));
        }
        EXPECT_EQ (wide.back(), -1.0);
        EXPECT_EQ (narrow.back(), vectorGuard);
        EXPECT_EQ (ints.back(), 99);
    }

    // A third in double precision has no exact float, so this conversion really rounds and must
    // reach the nearest float.
    const double third = 1.0 / 3.0;
    float rounded = 0.0f;
    convertDoubleToFloat (&rounded, &third, 1);
    EXPECT_EQ (rounded, 1.0f / 3.0f);

    std::vector<float> src (20);
    for (int i = 0; i < 20; ++i)
        src[(size_t) i] = (float) i;
    std::vector<float> dst (4);
    // The arguments after the pointers are count, stride and start index. A stride of 3 from index
    // 2 reads 2, 5, 8, 11. A negative stride walks backwards, so the start index must be high
    // enough: 19 with stride -2 ends at 13.
    copyFromStrided (dst.data(), src.data(), 4, 3, 2);
    EXPECT_EQ (dst, (std::vector<float> { 2, 5, 8, 11 }));
    copyFromStrided (dst.data(), src.data(), 4, -2, 19);
    EXPECT_EQ (dst, (std::vector<float> { 19, 17, 15, 13 }));
}

TEST (VectorRoutines, ReverseCopyAndSwap)
{
    std::vector<float> one { 7.0f };
    vectorReverse (one.data(), 1);
    EXPECT_EQ (one, (std::vector<float> { 7.0f }));

    std::vector<float> four { 1, 2, 3, 4 };
    vectorReverse (four.data(), 4);
    EXPECT_EQ (four, (std::vector<float> { 4, 3, 2, 1 }));

    std::vector<float> five { 1, 2, 3, 4, 5 };
    vectorReverse (five.data(), 5);
    EXPECT_EQ (five, (std::vector<float> { 5, 4, 3, 2, 1 }));

    std::vector<float> a { 1, 2, 3 }, b { 4, 5, 6 };
    vectorSwap (a.data(), b.data(), 3);
    EXPECT_EQ (a, (std::vector<float> { 4, 5, 6 }));
    EXPECT_EQ (b, (std::vector<float> { 1, 2, 3 }));
    // The destination comes first. Copying two elements leaves the third, 6, in place.
    vectorCopy (a.data(), b.data(), 2);
    EXPECT_EQ (a, (std::vector<float> { 1, 2, 6 }));
}

TEST (VectorRoutines, MoversAtEveryRemainder)
{
    for (const int n : remainderLengths)
    {
        SCOPED_TRACE (n);
        const auto a = randomFloats (n, 91u + (unsigned) n);
        const auto b = randomFloats (n, 92u + (unsigned) n);

        auto reversed = withGuard (a);
        vectorReverse (reversed.data(), n);
        auto copied = withGuard (std::vector<float> ((size_t) n, 0.0f));
        vectorCopy (copied.data(), a.data(), n);
        auto first = withGuard (a), second = withGuard (b);
        vectorSwap (first.data(), second.data(), n);
        // The last index read is 2 + 3 * (n - 1) = 3n - 1, so 3n + 2 elements are enough, and the
        // size stays positive when n is 0.
        const auto strided = randomFloats (3 * n + 2, 93u + (unsigned) n);
        auto gathered = withGuard (std::vector<float> ((size_t) n, 0.0f));
        copyFromStrided (gathered.data(), strided.data(), n, 3, 2);

        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (reversed[(size_t) i], a[(size_t) (n - 1 - i)]);
            ASSERT_EQ (copied[(size_t) i], a[(size_t) i]);
            ASSERT_EQ (first[(size_t) i], b[(size_t) i]);
            ASSERT_EQ (second[(size_t) i], a[(size_t) i]);
            ASSERT_EQ (gathered[(size_t) i], strided[(size_t) (2 + 3 * i)]);
        }
        // The swap writes both of its arrays, so both carry a guard.
        for (const auto* out : { &reversed, &copied, &first, &second, &gathered })
            EXPECT_EQ (out->back(), vectorGuard);
    }
}

// Overlapping arrays must give what one element at a time, in ascending order, gives.
TEST (VectorRoutines, OverlappingArraysBehaveAsIfProcessedInAscendingOrder)
{
    // The run member calls the routine on whole arrays, while one applies the same operation to a
    // single pair by reference. Repeating the latter from the lowest index up defines the right
    // answer for overlap.
    struct OverlapCase
    {
        const char* name;
        std::function<void (float*, float*, int)> run;
        std::function<void (float&, float&)> one;
    };
    const OverlapCase cases[] = {
        { "copy", [] (float* v, float* b, int n)
          { vectorCopy (v, b, n); },
          [] (float& v, float& b)
          { v = b; } },
        { "add", [] (float* v, float* b, int n)
          { vectorAdd (v, b, n); },
          [] (float& v, float& b)
          { v += b; } },
        { "subtract", [] (float* v, float* b, int n)
          { vectorSubtract (v, b, n); },
          [] (float& v, float& b)
          { v -= b; } },
        { "multiply", [] (float* v, float* b, int n)
          { vectorMultiply (v, b, n); },
          [] (float& v, float& b)
          { v *= b; } },
        { "multiplyAdd", [] (float* v, float* b, int n)
          { vectorMultiplyAdd (v, b, 0.5f, n); },
          [] (float& v, float& b)
          { v += b * 0.5f; } },
        { "max", [] (float* v, float* b, int n)
          { vectorMax (v, b, n); },
          [] (float& v, float& b)
          { v = v > b ? v : b; } },
        { "min", [] (float* v, float* b, int n)
          { vectorMin (v, b, n); },
          [] (float& v, float& b)
          { v = v < b ? v : b; } },
        { "swap", [] (float* v, float* b, int n)
          { vectorSwap (v, b, n); },
          [] (float& v, float& b)
          { std::swap (v, b); } },
    };

    constexpr int size = 64;
    for (const auto& c : cases)
    {
        // With a positive shift the destination lies ahead of the source, so a stored result is
        // read again as a later source. A copy with shift 1 therefore spreads the first element
        // over the rest. A block that loads several elements before storing would read stale ones
        // at short distances. Negative shifts read each source before it is overwritten.
        for (const int shift : { 1, 2, 3, 5, 8, -1, -4 })
        {
            auto actual = randomFloats (size, 77u, 0.5f, 1.5f);
            auto expected = actual;
            // Shortening n by the distance keeps both ranges inside the array. Shift -4 gives 60
            // elements, with v at 0 and b at 4.
            const int n = size - std::abs (shift);
            const int vStart = shift > 0 ? shift : 0;
            const int bStart = shift > 0 ? 0 : -shift;

            c.run (actual.data() + vStart, actual.data() + bStart, n);
            // Both references point into the same array, so results from earlier steps feed later
            // ones just as overlapping memory does.
            for (int i = 0; i < n; ++i)
                c.one (expected[(size_t) (vStart + i)], expected[(size_t) (bStart + i)]);

            EXPECT_EQ (actual, expected) << c.name << " shift " << shift;
        }
    }
}

TEST (VectorRoutines, CumulativeSumKeepsADoubleTotal)
{
    for (const int n : remainderLengths)
    {
        const auto input = randomFloats (n, 41u + (unsigned) n, -1.0f, 1.0f);
        auto v = withGuard (input);
        vectorCumulativeSum (v.data(), n);
        long double total = 0.0L;
        for (int i = 0; i < n; ++i)
        {
            // The running sum is inclusive: output i already contains input i. The tolerance has a
            // fixed part for totals near zero and a part that grows with the total.
            total += input[(size_t) i];
            ASSERT_NEAR (v[(size_t) i], total, 1e-6L * (1.0L + std::fabs (total)));
        }
        EXPECT_EQ (v.back(), vectorGuard);
    }
}

TEST (VectorRoutines, DerivativeIsExactForLowDegreePolynomials)
{
    // The five-point stencil is exact up to degree four inside, the three-point ones up to
    // degree two next to the ends and at the ends.
    const std::function<long double (long double)> functions[] = {
        [] (long double t)
        { return t * t * t * t - 0.5L * t * t; },
        [] (long double t)
        { return 2.0L * t * t - t + 0.25L; },
    };
    // Analytic derivatives of the functions above, in the same order, so one index selects a
    // matching pair.
    const std::function<long double (long double)> slopes[] = {
        [] (long double t)
        { return 4.0L * t * t * t - t; },
        [] (long double t)
        { return 4.0L * t - 1.0L; },
    };

    for (int which = 0; which < 2; ++which)
    {
        for (const int n : { 3, 4, 5, 6, 17, 33 })
        {
            std::vector<float> v ((size_t) n);
            // Samples cover 0 to 1 inclusive, so the spacing is 1 / (n - 1). The routine receives
            // no spacing and its result must be the slope over that unit interval.
            for (int i = 0; i < n; ++i)
                v[(size_t) i] = (float) functions[which]((long double) i / (n - 1));

            vectorDerivative (v.data(), n);

            for (int i = 0; i < n; ++i)
            {
                // The quartic is checked just where two neighbours exist on both sides, which for
                // n = 5 is index 2 alone and for n = 3 or 4 nowhere. The quadratic is checked at
                // every index.
                const bool interior = i >= 2 && i <= n - 3;
                if (interior || which == 1)
                {
                    EXPECT_NEAR (v[(size_t) i], slopes[which]((long double) i / (n - 1)), 2e-4L * n) << "n=" << n << " i=" << i;
                }
            }
        }
    }

    // Two samples span the unit interval, so both slopes are 3.5 - 1 = 2.5. A single sample has no
    // neighbour and gives 0.
    std::vector<float> two { 1.0f, 3.5f };
    vectorDerivative (two.data(), 2);
    EXPECT_EQ (two, (std::vector<float> { 2.5f, 2.5f }));
    std::vector<float> one { 4.0f };
    vectorDerivative (one.data(), 1);
    EXPECT_EQ (one[0], 0.0f);
}

TEST (VectorRoutines, IntegralAccumulatesTrapezoidsOrCubicPanels)
{
    for (const bool cubic : { false, true })
    {
        // The array spans the unit interval and is replaced by its running integral from the first
        // sample. Five ones are 0.25 apart, so the result climbs from 0 to 1, with either rule.
        std::vector<float> ones (5, 1.0f);
        vectorIntegral (ones.data(), 5, cubic, 1.0f, 1.0f);
        EXPECT_EQ (ones, (std::vector<float> { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })) << cubic;
    }

    // The cubic rule integrates a cubic exactly; trapezoids are exact for a line.
    const int n = 41;
    const long double h = 1.0L / (n - 1);
    const auto cubicFunction = [] (long double t)
    { return 3.0L * t * t * t - t * t + 0.5L; };
    const auto cubicIntegral = [] (long double t)
    { return 0.75L * t * t * t * t - t * t * t / 3.0L + 0.5L * t; };
    std::vector<float> v ((size_t) n), line ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        v[(size_t) i] = (float) cubicFunction (i * h);
        line[(size_t) i] = (float) (2.0L * i * h - 1.0L);
    }

    // The last two arguments are the samples one step before the start and one step after the end,
    // which the cubic rule needs for its outer panels. The line is integrated with zeros there,
    // although its true value before the start is -1.05, so the trapezoid result must not depend
    // on them.
    vectorIntegral (v.data(), n, true, (float) cubicFunction (-h), (float) cubicFunction (1.0L + h));
    vectorIntegral (line.data(), n, false, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_NEAR (v[(size_t) i], cubicIntegral (i * h), 2e-6L) << i;
        EXPECT_NEAR (line[(size_t) i], (i * h) * (i * h) - i * h, 2e-6L) << i;
    }

    // One sample spans no interval, so its integral is 0 whatever the outer samples are.
    std::vector<float> single { 9.0f };
    vectorIntegral (single.data(), 1, true, 1.0f, 1.0f);
    EXPECT_EQ (single[0], 0.0f);
}

TEST (VectorRoutines, NoRoutineAllocates)
{
    auto v = randomFloats (100, 1u);
    auto b = randomFloats (100, 2u, 0.1f, 1.0f);
    std::vector<double> wide (100);
    std::vector<std::int32_t> ints (100);
    // Fetching the table here makes sure it has been built before the counter exists, as its first
    // construction allocates.
    const auto& routines = elementCases();

    ScopedAllocationCounter counter;
    for (const auto& routine : routines)
        routine.run (v.data(), b.data(), 100);
    vectorLogFast (v.data(), 100);
    vectorReverse (v.data(), 100);
    vectorCopy (v.data(), b.data(), 100);
    vectorSwap (v.data(), b.data(), 100);
    // Fifty elements at stride 2 read up to index 98, within the 100 of b.
    copyFromStrided (v.data(), b.data(), 50, 2, 0);
    convertFloatToDouble (wide.data(), v.data(), 100);
    convertDoubleToFloat (v.data(), wide.data(), 100);
    convertFloatToInt32 (ints.data(), v.data(), 100);
    // Storing to a volatile keeps the calls from being optimised away. Their values do not matter
    // here, nor does the order in which vectorNormalise changes v among the other operands.
    volatile float sink = vectorSum (v.data(), 100) + vectorEnergy (v.data(), 100) + vectorMeanSquare (v.data(), 100) + vectorRms (v.data(), 100)
                          + vectorNorm (v.data(), 100) + vectorNormalise (v.data(), 100) + vectorDot (v.data(), b.data(), 100)
                          + vectorDistanceSquared (v.data(), b.data(), 100);
    sink = (float) (vectorArgMax (v.data(), 100) + vectorArgMin (v.data(), 100) + vectorFarthest (v.data(), 0.0f, 100) + vectorNearest (v.data(), 0.0f, 100));
    vectorCumulativeSum (v.data(), 100);
    vectorDerivative (v.data(), 100);
    vectorIntegral (v.data(), 100, true, 0.0f, 0.0f);
    EXPECT_EQ (counter.count(), 0);
    (void) sink;
}
