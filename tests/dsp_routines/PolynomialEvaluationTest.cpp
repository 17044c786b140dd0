/*
 * Compares the in-place polynomial evaluators with slower long double references. The Horner
 * routines are tried on real and on complex points, the Chebyshev ones on points from -1 to 1. A
 * float and a double version run on the same points and the same coefficients, so one reference
 * value judges both. As the routines overwrite their input, each test keeps the original points
 * and hands out copies. The allowed error scales with the size of the terms, because a sum that
 * cancels to nearly 0 still carries the rounding of its large terms.
 */
#include "dsp_routines/PolynomialEvaluation.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

using namespace routine_test;
using Complex = std::complex<long double>;

namespace
{
// Placed just after the data to reveal a write past the end. It is far from any genuine result at
// real points: with coefficients up to 2, degree 9 at 1.5 reaches at most about 227.
constexpr float evaluationGuard = 4321.0f;

// Returns degree + 1 values, constant term first. The numbers are drawn as float and then widened
// without loss, so one seed gives the float and double routines the same polynomial.
template <typename Real>
std::vector<Real> coefficients (int degree, unsigned seed)
{
    const auto values = randomFloats (degree + 1, seed, -2.0f, 2.0f);
    return std::vector<Real> (values.begin(), values.end());
}

// The exact value at a point, and the sum of the magnitudes of its terms (what rounding scales with).
template <typename Real, typename Point>
std::pair<Point, long double> powerSeries (const std::vector<Real>& c, Point x)
{
    // The running power starts at 1 and is multiplied after use, so entry k is paired with x^k.
    // The same code serves real and complex points.
    Point value = 0, power = 1;
    long double magnitudes = 0;
    for (const auto coefficient : c)
    {
        value += (long double) coefficient * power;
        magnitudes += std::abs ((long double) coefficient * power);
        power *= x;
    }
    return { value, magnitudes };
}

// Relies on T_k (cos t) = cos (k t). The arc cosine restricts x to -1 to 1, and since no T_k
// exceeds 1 there, the coefficients' magnitudes alone bound the terms.
template <typename Real>
std::pair<long double, long double> chebyshevSeries (const std::vector<Real>& c, long double x)
{
    long double value = 0, magnitudes = 0;
    for (size_t k = 0; k < c.size(); ++k)
    {
        const long double term = c[k] * std::cos ((long double) k * std::acos (x));
        value += term;
        magnitudes += std::fabs ((long double) c[k]);
    }
    return { value, magnitudes };
}
} // namespace

TEST (PolynomialEvaluation, HornerMatchesLongDoubleAtRealPoints)
{
    for (const int degree : { 0, 1, 2, 5, 9 })
    {
        const auto cf = coefficients<float> (degree, 90u + (unsigned) degree);
        const auto cd = coefficients<double> (degree, 90u + (unsigned) degree);
        for (const int n : remainderLengths)
        {
            SCOPED_TRACE (::testing::Message() << "degree " << degree << " n " << n);
            const auto points = randomFloats (n, 91u + (unsigned) n, -1.5f, 1.5f);
            // Both copies hold float points; the double routine differs in its coefficients and
            // working precision.
            auto single = points, twin = points;
            single.push_back (evaluationGuard);
            twin.push_back (evaluationGuard);

            hornerEvalFloat (single.data(), n, cf.data(), degree);
            hornerEvalDouble (twin.data(), n, cd.data(), degree);

            for (int i = 0; i < n; ++i)
            {
                const auto [value, magnitudes] = powerSeries (cf, (long double) points[(size_t) i]);
                // Allows two epsilons of the term magnitudes for each coefficient, so 12 at degree
                // 5.
                ASSERT_NEAR (single[(size_t) i], value, 2 * (degree + 1) * floatEpsilon * magnitudes) << i;
                // Double arithmetic leaves essentially one rounding, the final one to float. The
                // reference made from cf is valid here because cd holds equal values.
                ASSERT_TRUE (withinUlps (twin[(size_t) i], value, 1)) << i;
            }
            EXPECT_EQ (single.back(), evaluationGuard);
            EXPECT_EQ (twin.back(), evaluationGuard);
        }
    }
}

TEST (PolynomialEvaluation, HornerMatchesLongDoubleAtComplexPoints)
{
    for (const int degree : { 0, 1, 2, 3, 6, 9 })
    {
        const auto cf = coefficients<float> (degree, 80u + (unsigned) degree);
        const auto cd = coefficients<double> (degree, 80u + (unsigned) degree);
        for (const int n : remainderLengths)
        {
            SCOPED_TRACE (::testing::Message() << "degree " << degree << " n " << n);
            // Complex points are stored as real and imaginary part in turn, so n points take 2 * n
            // floats and the guard follows at index 2 * n.
            const auto points = randomFloats (2 * n, 81u + (unsigned) n, -1.2f, 1.2f);
            auto single = points, twin = points;
            single.push_back (evaluationGuard);
            twin.push_back (evaluationGuard);

            hornerEvalComplexFloat (single.data(), n, cf.data(), degree);
            hornerEvalComplexDouble (twin.data(), n, cd.data(), degree);

            for (int k = 0; k < n; ++k)
            {
                const Complex z { points[(size_t) (2 * k)], points[(size_t) (2 * k + 1)] };
                const auto [value, magnitudes] = powerSeries (cf, z);
                const Complex singleValue { single[(size_t) (2 * k)], single[(size_t) (2 * k + 1)] };
                const Complex twinValue { twin[(size_t) (2 * k)], twin[(size_t) (2 * k + 1)] };
                // The quadratic recurrence multiplies by |z|^2 as well as 2 Re z, so its rounding
                // grows with (1 + |z|)^degree rather than with the terms alone.
                const long double growth = std::pow (1 + std::abs (z), (long double) degree);
                // The growth term can dominate: |z| reaches about 1.7 for parts of 1.2, and 2.7^9
                // is roughly 7500.
                ASSERT_LE (std::abs (singleValue - value), 4 * (degree + 1) * floatEpsilon * (magnitudes + growth)) << k;
                // The first part covers rounding the result to float, the second the double
                // arithmetic before it. The second is also what keeps the bound usable when the
                // value is close to 0.
                ASSERT_LE (std::abs (twinValue - value), floatEpsilon * std::abs (value) + 1e-12L * (magnitudes + growth)) << k;
            }
            EXPECT_EQ (single.back(), evaluationGuard);
            EXPECT_EQ (twin.back(), evaluationGuard);
        }
    }
}

TEST (PolynomialEvaluation, DegreeZeroOrLessEvaluatesTheConstant)
{
    // The 9 lies just beyond the constant and would show up in the results if either degree made a
    // routine read it.
    const float cf[] = { 2.5f, 9.0f };
    const double cd[] = { -1.5, 9.0 };
    for (const int degree : { 0, -1 })
    {
        std::vector<float> x { 0.3f, -7.0f };
        hornerEvalFloat (x.data(), 2, cf, degree);
        EXPECT_EQ (x, (std::vector<float> { 2.5f, 2.5f }));
        // The previous call replaced the points with its results, so they are restored before
        // every call.
        x = { 0.3f, -7.0f };
        hornerEvalDouble (x.data(), 2, cd, degree);
        EXPECT_EQ (x, (std::vector<float> { -1.5f, -1.5f }));

        std::vector<float> z { 0.3f, 0.4f, -1.0f, 2.0f };
        hornerEvalComplexFloat (z.data(), 2, cf, degree);
        // A real constant at a complex point must also clear the imaginary slot rather than leave
        // the input there.
        EXPECT_EQ (z, (std::vector<float> { 2.5f, 0.0f, 2.5f, 0.0f }));
        z = { 0.3f, 0.4f, -1.0f, 2.0f };
        hornerEvalComplexDouble (z.data(), 2, cd, degree);
        EXPECT_EQ (z, (std::vector<float> { -1.5f, 0.0f, -1.5f, 0.0f }));

        // Infinity times 0 is not-a-number, so the third point shows that x still takes part in
        // the result at degree 0.
        std::vector<float> t { 0.3f, -0.9f, std::numeric_limits<float>::infinity() };
        chebEvalFloat (t.data(), 3, cf, degree);
        EXPECT_EQ (t[0], 2.5f);
        EXPECT_EQ (t[1], 2.5f);
        EXPECT_TRUE (std::isnan (t[2])) << "x * 0 + c[0] for an infinite x";
    }

    // 1 - 2 (3 + 4i) = -5 - 8i, in small integers that float holds exactly. This also confirms
    // that the constant comes first.
    const float line[] = { 1.0f, -2.0f };
    std::vector<float> z { 3.0f, 4.0f };
    hornerEvalComplexFloat (z.data(), 1, line, 1);
    EXPECT_EQ (z, (std::vector<float> { -5.0f, -8.0f }));
}

TEST (PolynomialEvaluation, ChebyshevSeriesMatchesTheCosineDefinition)
{
    for (const int degree : { 1, 2, 4, 8, 15 })
    {
        const auto cf = coefficients<float> (degree, 70u + (unsigned) degree);
        const auto cd = coefficients<double> (degree, 70u + (unsigned) degree);
        for (const int n : remainderLengths)
        {
            SCOPED_TRACE (::testing::Message() << "degree " << degree << " n " << n);
            // The points stay within -1 to 1, which the cosine reference requires.
            const auto points = randomFloats (n, 71u + (unsigned) n, -1.0f, 1.0f);
            auto single = points, twin = points;
            single.push_back (evaluationGuard);
            twin.push_back (evaluationGuard);

            chebEvalFloat (single.data(), n, cf.data(), degree);
            chebEvalDouble (twin.data(), n, cd.data(), degree);

            for (int i = 0; i < n; ++i)
            {
                const auto [value, magnitudes] = chebyshevSeries (cf, (long double) points[(size_t) i]);
                // The allowance grows with the square of the coefficient count, 2 * 16 * 16 = 512
                // epsilons at degree 15, wider than for Horner.
                ASSERT_NEAR (single[(size_t) i], value, 2 * (degree + 1) * (degree + 1) * floatEpsilon * magnitudes) << i;
                ASSERT_NEAR (twin[(size_t) i], value, floatEpsilon * std::fabs (value) + 1e-12L * magnitudes) << i;
            }
            EXPECT_EQ (single.back(), evaluationGuard);
            EXPECT_EQ (twin.back(), evaluationGuard);
        }
    }
}

TEST (PolynomialEvaluation, NoRoutineAllocates)
{
    auto x = randomFloats (100, 1u);
    const auto cf = coefficients<float> (6, 2u);
    const auto cd = coefficients<double> (6, 2u);

    // The vectors are built before counting begins, so only the six routines are measured.
    ScopedAllocationCounter counter;
    hornerEvalFloat (x.data(), 100, cf.data(), 6);
    hornerEvalDouble (x.data(), 100, cd.data(), 6);
    // 50 complex points fill the same 100 floats. Each call works on the results of the one
    // before, and since only the count is checked, it does not matter how large they become.
    hornerEvalComplexFloat (x.data(), 50, cf.data(), 6);
    hornerEvalComplexDouble (x.data(), 50, cd.data(), 6);
    chebEvalFloat (x.data(), 100, cf.data(), 6);
    chebEvalDouble (x.data(), 100, cd.data(), 6);
    EXPECT_EQ (counter.count(), 0);
}
