/*
 * Checks the complex vector routines, which work on float arrays of interleaved pairs with the
 * real part at 2k and the imaginary part at 2k + 1, against the same arithmetic in long double.
 * The in-place routines share one table that pairs a call with its reference formula; the
 * accuracy, empty-count and allocation tests loop over that table. Out-of-place outputs,
 * reductions, interleaving, copying and swapping have their own tests. Counts are given in complex
 * values, so a count n covers 2n floats, and many arrays carry a spare element or pair that must
 * come back unchanged.
 */
#include "dsp_routines/ComplexVectorRoutines.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <vector>

using namespace routine_test;
using Complex = std::complex<long double>;

namespace
{
constexpr ComplexFloat scalar { 0.6f, -1.7f };
// Widened from the float members, so the references use the rounded values that the routines
// receive. Writing 0.6L here would differ from 0.6f and break the cases with zero tolerance, such
// as fill.
const Complex c { scalar.re, scalar.im };

// Widens pair k to long double. The conversion from float is exact, so it adds nothing to the
// measured error.
Complex at (const std::vector<float>& z, int k)
{
    return { z[(size_t) (2 * k)], z[(size_t) (2 * k + 1)] };
}

// One in-place routine behind a common signature, with the formula it is measured against.
// Routines that take no second array ignore b.
struct InPlaceCase
{
    // Shown in the trace or the failure message, since all the cases run through the same
    // assertions.
    const char* name;
    // Overwrites n pairs at z; n counts pairs, not floats.
    std::function<void (float* z, const float* b, int n)> run;
    // Computes one element from the values that z and b held before the call.
    std::function<Complex (Complex z, Complex b)> reference;
    // Allowed error in units of 2^-24 times (1 + |z|) (1 + |b|) (1 + |c|), or times |reference| when relative.
    long double units;
    // Set for the reciprocal, whose result grows as z shrinks: at z = 0.01 the result is 100, and
    // a bound built from 1 + |z| would not grow with it.
    bool relative;
};

// The table is built on the first call and kept. A test that counts allocations has to call this
// once before it starts counting.
const std::vector<InPlaceCase>& inPlaceCases()
{
    // Zero units demand an exact match, which conjugate, fill and gate can meet because they copy,
    // negate or replace values without rounding. A single addition rounds each component once,
    // hence 1 unit; products followed by sums round several times and get more.
    static const std::vector<InPlaceCase> cases {
        { "conjugate", [] (float* z, const float*, int n)
          { complexConjugate (z, n); },
          [] (Complex z, Complex)
          { return std::conj (z); },
          0, false },
        { "fill", [] (float* z, const float*, int n)
          { complexFill (z, scalar, n); },
          [] (Complex, Complex)
          { return c; },
          0, false },
        { "addScalar", [] (float* z, const float*, int n)
          { complexAddScalar (z, scalar, n); },
          [] (Complex z, Complex)
          { return z + c; },
          1, false },
        { "subtractScalar", [] (float* z, const float*, int n)
          { complexSubtractScalar (z, scalar, n); },
          [] (Complex z, Complex)
          { return z - c; },
          1, false },
        { "multiplyScalar", [] (float* z, const float*, int n)
          { complexMultiplyScalar (z, scalar, n); },
          [] (Complex z, Complex)
          { return z * c; },
          8, false },
        { "add", [] (float* z, const float* b, int n)
          { complexAdd (z, b, n); },
          [] (Complex z, Complex b)
          { return z + b; },
          1, false },
        { "subtract", [] (float* z, const float* b, int n)
          { complexSubtract (z, b, n); },
          [] (Complex z, Complex b)
          { return z - b; },
          1, false },
        { "multiply", [] (float* z, const float* b, int n)
          { complexMultiply (z, b, n); },
          [] (Complex z, Complex b)
          { return z * b; },
          8, false },
        { "multiplyAdd", [] (float* z, const float* b, int n)
          { complexMultiplyAdd (z, b, scalar, n); },
          [] (Complex z, Complex b)
          { return z + b * c; },
          16, false },
        { "reciprocal", [] (float* z, const float*, int n)
          { complexReciprocal (z, n); },
          [] (Complex z, Complex)
          { return 1.0L / z; },
          6, true },
        { "gate", [] (float* z, const float*, int n)
          { complexGate (z, 1.0f, -2.0f, n); },
          [] (Complex z, Complex)
          { return std::norm (z) <= 1.0L ? Complex { -2.0L, 0.0L } : z; },
          0, false },
    };
    return cases;
}

::testing::AssertionResult near (const std::vector<float>& z, int k, Complex reference, long double tolerance)
{
    // The distance in the complex plane puts both components under one tolerance.
    const auto error = std::abs (at (z, k) - reference);
    // A not-a-number error compares false here, so such a result is reported as a failure and not
    // passed over.
    if (error <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "element " << k << " (" << z[(size_t) (2 * k)] << ", " << z[(size_t) (2 * k + 1)] << ") is "
                                         << (double) error << " from (" << (double) reference.real() << ", " << (double) reference.imag() << ")";
}
} // namespace

TEST (ComplexVectorRoutines, InPlaceRoutinesMatchLongDoubleAtEveryRemainder)
{
    for (const auto& routine : inPlaceCases())
    {
        for (const int n : remainderLengths)
        {
            SCOPED_TRACE (::testing::Message() << routine.name << " n=" << n);
            // One pair more than the count: pair n is the guard checked after the call. The input
            // stays const because the references need the values that the in-place call
            // overwrites.
            const auto input = randomFloats (2 * n + 2, 3u + (unsigned) n, -2.0f, 2.0f);
            const auto b = randomFloats (2 * n + 2, 5u + (unsigned) n, -2.0f, 2.0f);
            auto z = input;

            // With z a copy of the input, the routine sees the same guard pair as the one compared
            // below.
            routine.run (z.data(), b.data(), n);

            for (int k = 0; k < n; ++k)
            {
                const auto reference = routine.reference (at (input, k), at (b, k));
                // Adding 1 to each magnitude keeps the bound useful near zero and lets one formula
                // cover sums and products. For z = b = 1, |c| is about 1.803 and the scale is 2 *
                // 2 * 2.803 = 11.2; multiply with 8 units may then be off by 8 * 2^-24 * 11.2,
                // about 5.3e-6.
                const auto scale = routine.relative ? std::abs (reference) : (1 + std::abs (at (input, k))) * (1 + std::abs (at (b, k))) * (1 + std::abs (c));
                ASSERT_TRUE (near (z, k, reference, routine.units * floatEpsilon * scale));
            }
            EXPECT_EQ (at (z, n), at (input, n)) << "wrote past the count";
        }
    }
}

// The arrays hold two real pairs, so a routine that handled even one element for a negative count
// would change z visibly. A loop that counted down until it met zero would run on from -1.
TEST (ComplexVectorRoutines, InPlaceRoutinesDoNothingForCountsOfZeroOrLess)
{
    for (const int n : { 0, -1, -9 })
    {
        for (const auto& routine : inPlaceCases())
        {
            std::vector<float> z { 1.0f, 2.0f, 3.0f, 4.0f };
            const std::vector<float> b { 5.0f, 6.0f, 7.0f, 8.0f };
            routine.run (z.data(), b.data(), n);
            EXPECT_EQ (z, (std::vector<float> { 1.0f, 2.0f, 3.0f, 4.0f })) << routine.name;
        }
    }
}

// Covers the routines that write one float or one pair per complex input, plus
// complexSetMagnitude, which works in place.
TEST (ComplexVectorRoutines, PerElementOutputsMatchLongDouble)
{
    for (const int n : remainderLengths)
    {
        SCOPED_TRACE (n);
        const auto z = randomFloats (2 * n, 9u + (unsigned) n, -3.0f, 3.0f);
        const auto scale = randomFloats (n, 10u + (unsigned) n, 0.0f, 4.0f);
        const auto angle = randomFloats (n, 11u + (unsigned) n, -3.0f, 3.0f);
        // One slot more than n, filled with -1. The last slot must still hold -1 afterwards, which
        // shows that no routine wrote past its count.
        std::vector<float> magnitude ((size_t) n + 1, -1.0f), squared ((size_t) n + 1, -1.0f), phase ((size_t) n + 1, -1.0f);
        std::vector<float> real ((size_t) n + 1, -1.0f), imag ((size_t) n + 1, -1.0f);
        // complexSetMagnitude replaces its input, so it gets a copy and z keeps the original
        // angles for the reference.
        std::vector<float> polar (2 * (size_t) n), reshaped = z;

        complexMagnitude (magnitude.data(), z.data(), n);
        complexMagnitudeSquared (squared.data(), z.data(), n);
        complexPhase (phase.data(), z.data(), n);
        complexRealPart (real.data(), z.data(), n);
        complexImagPart (imag.data(), z.data(), n);
        complexFromPolar (polar.data(), scale.data(), angle.data(), n);
        complexSetMagnitude (reshaped.data(), scale.data(), n);

        for (int k = 0; k < n; ++k)
        {
            const auto value = at (z, k);
            ASSERT_TRUE (withinUlps (magnitude[(size_t) k], std::abs (value), 2));
            ASSERT_TRUE (withinUlps (squared[(size_t) k], std::norm (value), 2));
            // An absolute bound, since a phase may lie near zero. Floats between 2 and 4 are 2^-22
            // apart, about 2.4e-7, so 4e-7 allows less than two such steps near pi.
            ASSERT_NEAR (phase[(size_t) k], std::arg (value), 4e-7L);
            ASSERT_EQ (real[(size_t) k], z[(size_t) (2 * k)]);
            ASSERT_EQ (imag[(size_t) k], z[(size_t) (2 * k + 1)]);
            // The bound follows the requested radius: for a radius of 2 it is 4 * 2^-24 * 2, about
            // 4.8e-7. A radius of exactly zero leaves no tolerance and requires a zero pair.
            ASSERT_TRUE (near (polar, k, std::polar ((long double) scale[(size_t) k], (long double) angle[(size_t) k]), 4 * floatEpsilon * scale[(size_t) k]));
            // The expected value combines the new magnitude with the angle of the untouched input.
            ASSERT_TRUE (near (reshaped, k, std::polar ((long double) scale[(size_t) k], std::arg (value)), 8 * floatEpsilon * scale[(size_t) k]));
        }
        for (const auto* out : { &magnitude, &squared, &phase, &real, &imag })
            EXPECT_EQ (out->back(), -1.0f);
    }
}

// Each reduction is compared with a long double sum, and the permitted error depends on the size
// of the terms, not just on the size of the result.
TEST (ComplexVectorRoutines, ReductionsMatchLongDoubleAtEveryRemainder)
{
    for (const int n : remainderLengths)
    {
        SCOPED_TRACE (n);
        const auto z = randomFloats (2 * n, 13u + (unsigned) n, -2.0f, 3.0f);
        const auto b = randomFloats (2 * n, 17u + (unsigned) n, -3.0f, 1.0f);
        // Default construction gives 0 + 0i, so both sums start from zero.
        Complex sum, inner;
        long double sumMagnitudes = 0, innerMagnitudes = 0, energy = 0;
        for (int k = 0; k < n; ++k)
        {
            sum += at (z, k);
            // Terms of opposite sign may cancel to almost nothing while their rounding errors
            // remain. Summing absolute values keeps track of how large those errors can be.
            sumMagnitudes += std::abs (at (z, k).real()) + std::abs (at (z, k).imag());
            // The second operand is the conjugated one; swapping the operands would flip the sign
            // of the imaginary part.
            inner += at (z, k) * std::conj (at (b, k));
            // Each component of a complex product is a sum of two real products, neither larger
            // than |z| |b|, so twice that bounds both components.
            innerMagnitudes += 2 * std::abs (at (z, k)) * std::abs (at (b, k));
            energy += std::norm (at (z, k));
        }

        const auto s = complexSum (z.data(), n);
        const auto p = complexInnerProduct (z.data(), b.data(), n);
        EXPECT_NEAR (s.re, sum.real(), reductionTolerance (sum.real(), sumMagnitudes));
        EXPECT_NEAR (s.im, sum.imag(), reductionTolerance (sum.imag(), sumMagnitudes));
        EXPECT_NEAR (p.re, inner.real(), reductionTolerance (inner.real(), innerMagnitudes));
        EXPECT_NEAR (p.im, inner.imag(), reductionTolerance (inner.imag(), innerMagnitudes));
        // Energy serves as its own sum of magnitudes because its terms are squares and cannot
        // cancel.
        EXPECT_NEAR (complexEnergy (z.data(), n), energy, reductionTolerance (energy, energy));
        EXPECT_NEAR (complexNorm (z.data(), n), std::sqrt (energy), 1e-5L * (1 + std::sqrt (energy)));

        // The mean divides by n and the normalising factor divides by the root of the energy, so
        // an empty array has no reference value here. CountRulesOfTheReductions covers that case.
        if (n > 0)
        {
            EXPECT_NEAR (complexMeanSquare (z.data(), n), energy / n, 1e-5L * (1 + energy / n));
            EXPECT_NEAR (complexRms (z.data(), n), std::sqrt (energy / n), 1e-5L);

            auto normalised = z;
            const float factor = complexNormalise (normalised.data(), n);
            EXPECT_NEAR (factor, 1 / std::sqrt (energy), 1e-5L / std::sqrt (energy));
            // Exact equality ties the returned factor to the one applied: each output float has to
            // be the input float times that very factor.
            for (int i = 0; i < 2 * n; ++i)
                ASSERT_EQ (normalised[(size_t) i], z[(size_t) i] * factor);
        }
    }
}

// For a count of zero or less, sums, energy and norm are zero, the averages are not-a-number
// because there is nothing to average, and normalising reports a factor of 1.
TEST (ComplexVectorRoutines, CountRulesOfTheReductions)
{
    std::vector<float> z { 3.0f, 4.0f };
    for (const int n : { 0, -2 })
    {
        const auto s = complexSum (z.data(), n);
        const auto p = complexInnerProduct (z.data(), z.data(), n);
        EXPECT_EQ (s.re, 0.0f);
        EXPECT_EQ (s.im, 0.0f);
        EXPECT_EQ (p.re, 0.0f);
        EXPECT_EQ (p.im, 0.0f);
        EXPECT_EQ (complexEnergy (z.data(), n), 0.0f);
        EXPECT_EQ (complexNorm (z.data(), n), 0.0f);
        EXPECT_TRUE (std::isnan (complexMeanSquare (z.data(), n)));
        EXPECT_TRUE (std::isnan (complexRms (z.data(), n)));
        EXPECT_EQ (complexNormalise (z.data(), n), 1.0f);
    }
    // Normalising the pair by mistake would divide it by its norm of 5 and leave 0.6, 0.8.
    EXPECT_EQ (z, (std::vector<float> { 3.0f, 4.0f }));
}

TEST (ComplexVectorRoutines, ReciprocalKeepsTinyValuesFiniteAndTurnsZeroIntoNotANumber)
{
    // Five pairs: zero, 1e-30, 3 + 4i, -1e-25i and 1e-40 (1 + i). The square of 1e-30 is 1e-60,
    // far below the smallest float, so dividing the conjugate by a float |z|^2 would divide by
    // zero and give infinity in place of 1e30.
    std::vector<float> z { 0.0f, 0.0f, 1e-30f, 0.0f, 3.0f, 4.0f, 0.0f, -1e-25f, 1e-40f, 1e-40f };
    complexReciprocal (z.data(), 5);

    EXPECT_TRUE (std::isnan (z[0]));
    EXPECT_TRUE (std::isnan (z[1]));
    EXPECT_EQ (z[2], 1e30f);
    // The conjugate of a positive zero imaginary part is negative zero. Ordinary comparison treats
    // both zeros as equal, so the bits are compared.
    EXPECT_TRUE (sameBits (z[3], -0.0f));
    // 1 / (3 + 4i) = (3 - 4i) / 25 = 0.12 - 0.16i.
    EXPECT_FLOAT_EQ (z[4], 0.12f);
    EXPECT_FLOAT_EQ (z[5], -0.16f);
    EXPECT_EQ (z[6], 0.0f);
    // 1 / (-1e-25 i) = 1e25 i, since 1 / -i = i.
    EXPECT_FLOAT_EQ (z[7], 1e25f);
    // 1 / (1e-40 (1 + i)) = 5e39 (1 - i): beyond float, so infinite, not not-a-number.
    EXPECT_TRUE (std::isinf (z[8]) && z[8] > 0);
    EXPECT_TRUE (std::isinf (z[9]) && z[9] < 0);
}

TEST (ComplexVectorRoutines, EdgeCasesOfMagnitudeGatePhaseAndInnerProduct)
{
    // Zero has no direction to stretch, so it stays zero although 5 is requested, while 1 + 0i
    // takes the magnitude 3.
    std::vector<float> z { 0.0f, 0.0f, 1.0f, 0.0f };
    const float magnitudes[] = { 5.0f, 3.0f };
    complexSetMagnitude (z.data(), magnitudes, 2);
    EXPECT_EQ (z, (std::vector<float> { 0.0f, 0.0f, 3.0f, 0.0f }));

    // |0.75 + i| = sqrt (0.5625 + 1) = 1.25 exactly, which shows that a magnitude equal to the
    // threshold is replaced too, by 9 + 0i. 1 + i has magnitude 1.41 and passes through.
    std::vector<float> gated { 0.75f, 1.0f, 1.0f, 1.0f };
    complexGate (gated.data(), 1.25f, 9.0f, 2);
    EXPECT_EQ (gated, (std::vector<float> { 9.0f, 0.0f, 1.0f, 1.0f }));

    // i times its own conjugate is 1; without the conjugation the product would be -1.
    const float i[] = { 0.0f, 1.0f };
    const auto p = complexInnerProduct (i, i, 1);
    EXPECT_EQ (p.re, 1.0f);
    EXPECT_EQ (p.im, 0.0f);

    // The negative real axis with a positive zero imaginary part maps to +pi, and -i maps to -pi /
    // 2.
    const float points[] = { -1.0f, 0.0f, 0.0f, -1.0f };
    float phases[2];
    complexPhase (phases, points, 2);
    EXPECT_FLOAT_EQ (phases[0], 3.14159265f);
    EXPECT_FLOAT_EQ (phases[1], -1.57079633f);

    // No factor can bring a zero vector to unit norm, so the routine returns 1 and leaves the
    // values.
    std::vector<float> zeros (6, 0.0f);
    EXPECT_EQ (complexNormalise (zeros.data(), 3), 1.0f);
    EXPECT_EQ (zeros, std::vector<float> (6, 0.0f));
    std::vector<float> broken { 1.0f, notANumber };
    EXPECT_EQ (complexNormalise (broken.data(), 1), 1.0f);
    // An energy that is not-a-number also yields the factor 1 and leaves the data. Only the first
    // component is compared, as not-a-number never equals itself.
    EXPECT_EQ (broken[0], 1.0f);
}

TEST (ComplexVectorRoutines, InterleaveFillsMissingComponentsWithZeroAndMayAliasItsRealInput)
{
    const float re[] = { 1, 2, 3 };
    const float im[] = { 4, 5, 6 };
    std::vector<float> z (6, -1.0f);

    complexInterleave (z.data(), re, im, 3);
    EXPECT_EQ (z, (std::vector<float> { 1, 4, 2, 5, 3, 6 }));
    // A null component pointer stands for an array of zeros, so the old values in those slots are
    // overwritten and not kept.
    complexInterleave (z.data(), re, nullptr, 3);
    EXPECT_EQ (z, (std::vector<float> { 1, 0, 2, 0, 3, 0 }));
    complexInterleave (z.data(), nullptr, im, 3);
    EXPECT_EQ (z, (std::vector<float> { 0, 4, 0, 5, 0, 6 }));

    for (const int n : remainderLengths)
    {
        const auto real = randomFloats (n, 19u + (unsigned) n);
        const auto imag = randomFloats (n, 20u + (unsigned) n);
        std::vector<float> buffer (2 * (size_t) n);
        // The real parts sit in the first half of the buffer that receives the pairs. A plain
        // ascending loop would store imag[0] at index 1 before reading real[1] from there, so this
        // aliasing needs an order that reads each value first.
        std::copy (real.begin(), real.end(), buffer.begin());

        complexInterleave (buffer.data(), buffer.data(), imag.data(), n);
        for (int k = 0; k < n; ++k)
        {
            ASSERT_EQ (buffer[(size_t) (2 * k)], real[(size_t) k]) << n;
            ASSERT_EQ (buffer[(size_t) (2 * k + 1)], imag[(size_t) k]) << n;
        }
    }
}

TEST (ComplexVectorRoutines, CopyAndSwapMoveWholePairsAtEveryRemainder)
{
    for (const int n : remainderLengths)
    {
        const auto a = randomFloats (2 * n + 2, 23u + (unsigned) n);
        const auto b = randomFloats (2 * n + 2, 24u + (unsigned) n);
        // Each destination starts with the data it should keep beyond the count: copied holds b,
        // and the swapped arrays hold their own originals.
        auto copied = b, first = a, second = b;
        complexCopy (copied.data(), a.data(), n);
        complexSwap (first.data(), second.data(), n);
        for (int i = 0; i < 2 * n + 2; ++i)
        {
            // The last two floats form pair n, which lies outside the count and must not move.
            const bool inside = i < 2 * n;
            ASSERT_EQ (copied[(size_t) i], inside ? a[(size_t) i] : b[(size_t) i]) << n;
            ASSERT_EQ (first[(size_t) i], inside ? b[(size_t) i] : a[(size_t) i]) << n;
            ASSERT_EQ (second[(size_t) i], inside ? a[(size_t) i] : b[(size_t) i]) << n;
        }
    }
}

TEST (ComplexVectorRoutines, OverlappingArraysBehaveAsIfProcessedInAscendingOrder)
{
    // b one complex value behind z: each product feeds the next, like a running product.
    auto actual = randomFloats (2 * 33, 21u, 0.5f, 1.2f);
    // Components between 0.5 and 1.2 give magnitudes from about 0.71 to 1.70, so a product of 33
    // values stays below roughly 4e7 and cannot overflow.
    auto expected = actual;
    // z starts at pair 1 and b at pair 0, so element k multiplies by the result just stored for k
    // - 1. Loading several pairs of b before storing would use stale values and give a different
    // product.
    complexMultiply (actual.data() + 2, actual.data(), 32);
    for (int k = 1; k <= 32; ++k)
    {
        // Both components are read before either is written, because the imaginary part still
        // needs the old real part. The final comparison is exact, so these operations must round
        // as the routine's do.
        const float re = expected[(size_t) (2 * k)], im = expected[(size_t) (2 * k + 1)];
        const float bRe = expected[(size_t) (2 * k - 2)], bIm = expected[(size_t) (2 * k - 1)];
        expected[(size_t) (2 * k)] = bRe * re - bIm * im;
        expected[(size_t) (2 * k + 1)] = im * bRe + re * bIm;
    }
    EXPECT_EQ (actual, expected);

    auto copied = randomFloats (2 * 20, 22u);
    // Saved before the call. Copying forward by one pair in ascending order spreads pair 0 through
    // the array, whereas a move that preserved the source would merely shift the values.
    const float first[] = { copied[0], copied[1] };
    complexCopy (copied.data() + 2, copied.data(), 19);
    for (int k = 0; k < 20; ++k)
    {
        EXPECT_EQ (copied[(size_t) (2 * k)], first[0]);
        EXPECT_EQ (copied[(size_t) (2 * k + 1)], first[1]);
    }
}

TEST (ComplexVectorRoutines, NoRoutineAllocates)
{
    auto z = randomFloats (200, 1u);
    auto b = randomFloats (200, 2u, 0.1f, 1.0f);
    std::vector<float> out (100);
    // Fetching the table here keeps its construction, which allocates, outside the counted region.
    const auto& routines = inPlaceCases();

    ScopedAllocationCounter counter;
    for (const auto& routine : routines)
        routine.run (z.data(), b.data(), 100);
    complexCopy (z.data(), b.data(), 100);
    complexSwap (z.data(), b.data(), 100);
    complexMagnitude (out.data(), z.data(), 100);
    complexMagnitudeSquared (out.data(), z.data(), 100);
    complexPhase (out.data(), z.data(), 100);
    complexRealPart (out.data(), z.data(), 100);
    complexImagPart (out.data(), z.data(), 100);
    complexInterleave (z.data(), out.data(), out.data(), 100);
    complexFromPolar (z.data(), out.data(), out.data(), 100);
    complexSetMagnitude (z.data(), out.data(), 100);
    // Writing to a volatile variable makes the results observable, so the compiler cannot drop the
    // calls being measured.
    volatile float sink = complexSum (z.data(), 100).re + complexInnerProduct (z.data(), b.data(), 100).im + complexEnergy (z.data(), 100)
                          + complexNorm (z.data(), 100) + complexMeanSquare (z.data(), 100) + complexRms (z.data(), 100)
                          + complexNormalise (z.data(), 100);
    EXPECT_EQ (counter.count(), 0);
    (void) sink;
}
