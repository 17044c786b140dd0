/*
 * Tests polynomial routines that work in place on coefficient arrays stored lowest power first,
 * with sizes given as degrees. Small cases have their results written out, while larger random
 * ones are evaluated at sample points and compared with the same operation done on plain values.
 * Chebyshev conversions are checked through the cosine identity and a round trip, and the sample
 * fit by recomputing the error it reports.
 */
#include "dsp_routines/CoefficientArrays.h"

#include "RoutineTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using routine_test::randomFloats;

// Horner's rule from the highest coefficient down: 1, 2, 3 becomes (3x + 2)x + 1. An empty vector
// gives 0.
long double referenceValue (const std::vector<double>& c, long double x)
{
    long double r = 0;

    for (auto it = c.rbegin(); it != c.rend(); ++it)
        r = r * x + *it;

    return r;
}

// The values are drawn as floats, so narrowing them again for the float routines loses nothing.
std::vector<double> randomCoefficients (int degree, unsigned seed)
{
    const auto f = randomFloats (degree + 1, seed, -2.0f, 2.0f);
    return std::vector<double> (f.begin(), f.end());
}

// Points on both sides of 1 in magnitude weight the low and the high coefficients differently, so
// an error at either end shows.
constexpr long double samplePoints[] = { -1.5L, -0.7L, 0.0L, 0.3L, 1.0L, 1.9L };
} // namespace

TEST (CoefficientArrays, AddSubtractScaleAcrossDegrees)
{
    std::vector<double> dst { 1, 2, 0, 0 };
    const double longer[] = { 10, 20, 30, 40 };
    coeffsAdd (dst.data(), 1, longer, 3);
    EXPECT_EQ (dst, (std::vector<double> { 11, 22, 30, 40 }));
    // The destination is declared as degree 1, so slots 2 and 3 count as zero whatever they hold.
    // The result is -30 and -40, not 30 - 30 and 40 - 40.
    coeffsSubtract (dst.data(), 1, longer, 3);
    EXPECT_EQ (dst, (std::vector<double> { 1, 2, -30, -40 }));
    coeffsAdd (dst.data(), 3, longer, 1);
    EXPECT_EQ (dst, (std::vector<double> { 11, 22, -30, -40 }));
    // Degree -1 stands for a polynomial without coefficients, so nothing may change.
    coeffsAdd (dst.data(), 3, longer, -1);
    EXPECT_EQ (dst, (std::vector<double> { 11, 22, -30, -40 }));

    std::vector<float> f { 1, 2, 3 };
    const float g[] = { 1, 1, 1 };
    coeffsSubtractFloat (f.data(), 2, g, 2);
    coeffsScaleFloat (f.data(), 3.0f, 2);
    EXPECT_EQ (f, (std::vector<float> { 0, 3, 6 }));
    // Scaling the argument by 2 multiplies coefficient k by 2^k: 3 becomes 6 and 6 becomes 24.
    coeffsScaleArgumentFloat (f.data(), 2.0f, 2);
    EXPECT_EQ (f, (std::vector<float> { 0, 6, 24 }));

    std::vector<double> r { 1, 2, 3, 4 };
    coeffsReverse (r.data(), 3);
    EXPECT_EQ (r, (std::vector<double> { 4, 3, 2, 1 }));
    coeffsReverse (r.data(), 0);
    EXPECT_EQ (r, (std::vector<double> { 4, 3, 2, 1 }));
    std::vector<float> odd { 1, 2, 3 };
    coeffsReverseFloat (odd.data(), 2);
    EXPECT_EQ (odd, (std::vector<float> { 3, 2, 1 }));
}

TEST (CoefficientArrays, ProductAndCompositionEvaluateAsProductAndComposition)
{
    for (auto [dp, dq] : { std::pair { 0, 3 }, { 2, 1 }, { 3, 4 }, { 5, 2 } })
    {
        SCOPED_TRACE (::testing::Message() << dp << ", " << dq);
        const auto p = randomCoefficients (dp, 1u + (unsigned) dp), q = randomCoefficients (dq, 2u + (unsigned) dq);
        auto product = p;
        // The result overwrites p and needs dp + dq + 1 slots. The filler 99 would show up in the
        // values if a routine read the slots above p's degree.
        product.resize ((size_t) (dp + dq + 1), 99.0);
        coeffsMultiply (product.data(), dp, q.data(), dq);
        auto composed = p;
        // Composition has degree dp * dq, so degrees 5 and 2 need 11 slots, and degree 0 needs
        // just one.
        composed.resize ((size_t) (dp * dq + 1), 99.0);
        coeffsCompose (composed.data(), dp, q.data(), dq);

        for (long double x : samplePoints)
        {
            EXPECT_NEAR ((double) referenceValue (product, x), (double) (referenceValue (p, x) * referenceValue (q, x)), 1e-9);
            EXPECT_NEAR ((double) referenceValue (composed, x), (double) referenceValue (p, referenceValue (q, x)), 1e-8);
        }

        std::vector<float> productFloat (p.begin(), p.end());
        productFloat.resize (product.size());
        const std::vector<float> qFloat (q.begin(), q.end());
        coeffsMultiplyFloat (productFloat.data(), dp, qFloat.data(), dq);

        for (size_t k = 0; k < product.size(); ++k)
            EXPECT_NEAR (productFloat[k], product[k], 1e-5);
    }

    std::vector<double> square { 0, 0, 1 };
    const double shift[] = { 1, 1 };
    // Substituting 1 + x into x^2 gives 1 + 2x + x^2.
    coeffsCompose (square.data(), 2, shift, 1);
    EXPECT_EQ (square, (std::vector<double> { 1, 2, 1 }));

    std::vector<float> squareFloat { 0, 0, 1 };
    const float shiftFloat[] = { 1, 1 };
    coeffsComposeFloat (squareFloat.data(), 2, shiftFloat, 1);
    EXPECT_EQ (squareFloat, (std::vector<float> { 1, 2, 1 }));
}

TEST (CoefficientArrays, IntegralThenDerivativeGivesTheInputBack)
{
    const std::vector<double> input { 3, -1, 4, 1, -5 };
    auto values = input;
    // The integral is one degree higher and needs a sixth slot. The 42 in it must be replaced by
    // -5 / 5 = -1.
    values.push_back (42);
    coeffsIntegral (values.data(), 5);
    EXPECT_EQ (values[0], 0.0);
    EXPECT_DOUBLE_EQ (values[3], 4.0 / 3.0);
    // Differentiating shifts the coefficients down and clears the freed top slot, which is checked
    // after the loop.
    EXPECT_EQ (coeffsDerivative (values.data(), 5), 5);

    for (size_t k = 0; k < input.size(); ++k)
        EXPECT_DOUBLE_EQ (values[k], input[k]);

    EXPECT_EQ (values[5], 0.0);

    std::vector<float> f { 2, 6, 3 };
    EXPECT_EQ (coeffsDerivativeFloat (f.data(), 2), 2);
    EXPECT_EQ (f, (std::vector<float> { 6, 6, 0 }));
    // The derivative 6 + 6x integrates to 6x + 3x^2. The original constant 2 is lost, so slot 0
    // comes back as 0.
    coeffsIntegralFloat (f.data(), 2);
    EXPECT_EQ (f, (std::vector<float> { 0, 6, 3 }));
}

TEST (CoefficientArrays, ChebyshevConversions)
{
    double c[] = { 0, 0, 1 };
    // x^2 equals half of T0 plus half of T2, which are exact binary fractions, so equality is safe
    // to test here and on the way back.
    EXPECT_EQ (chebFromPower (c, 2), 0.5);
    EXPECT_EQ (c[0], 0.5);
    EXPECT_EQ (c[1], 0.0);
    EXPECT_EQ (c[2], 0.5);
    chebToPower (c, 2);
    EXPECT_EQ (c[0], 0.0);
    EXPECT_EQ (c[1], 0.0);
    EXPECT_EQ (c[2], 1.0);

    for (int n : { 0, 1, 2, 5, 9 })
    {
        SCOPED_TRACE (n);
        std::vector<double> t ((size_t) n + 1, 99.0);
        chebBasisT (t.data(), n);

        // T_n(cos theta) equals cos(n theta), which gives an independent value for the basis
        // polynomial.
        for (long double theta : { 0.1L, 0.9L, 2.0L, 3.0L })
            EXPECT_NEAR ((double) referenceValue (t, std::cos (theta)), (double) std::cos (n * theta), 1e-12);

        const auto power = randomCoefficients (n, 60u + (unsigned) n);
        auto roundTrip = power;
        chebFromPower (roundTrip.data(), n);
        // Copied before the conversion back overwrites the array, because the series itself is
        // evaluated further down.
        auto series = roundTrip;
        chebToPower (roundTrip.data(), n);

        for (size_t k = 0; k < power.size(); ++k)
            EXPECT_NEAR (roundTrip[k], power[k], 1e-12);

        // The series evaluates like the power series on [-1, 1].
        for (long double x : { -1.0L, -0.4L, 0.25L, 1.0L })
        {
            long double sum = 0;

            for (int k = 0; k <= n; ++k)
                sum += series[(size_t) k] * std::cos (k * std::acos (x));

            EXPECT_NEAR ((double) sum, (double) referenceValue (power, x), 1e-12);
        }
    }
}

TEST (CoefficientArrays, ChebyshevFitReportsItsOwnError)
{
    for (auto [order, n] : { std::pair { 4, 33 }, { 8, 129 }, { 12, 200 }, { 2, 5 } })
    {
        SCOPED_TRACE (::testing::Message() << order << ", " << n);
        std::vector<float> data ((size_t) n);

        // Samples lie evenly on [-1, 1]: index 0 maps to -1 and index n - 1 to 1, so n must be at
        // least 2.
        for (int i = 0; i < n; ++i)
            data[(size_t) i] = (float) std::exp (0.8 * (2.0 * i / (n - 1) - 1.0)) + 0.5f;

        std::vector<double> c ((size_t) order + 1);
        const float reported = chebFitSamples (c.data(), order, data.data(), n);

        long double worst = 0, largest = 0;

        for (int i = 0; i < n; ++i)
        {
            const long double y = 2.0L * i / (n - 1) - 1.0L;
            long double sum = 0;

            // The clamp keeps rounding from pushing the argument of acos past 1, which would give
            // NaN.
            for (int k = 0; k <= order; ++k)
                sum += c[(size_t) k] * std::cos (k * std::acos (std::clamp (y, -1.0L, 1.0L)));

            worst = std::max (worst, std::fabs (sum - data[(size_t) i]));
            largest = std::max (largest, (long double) std::fabs (data[(size_t) i]));
        }

        // The reported figure is the largest deviation at the samples divided by the largest
        // sample magnitude, recomputed here from the returned coefficients.
        EXPECT_NEAR (reported, (double) (worst / largest), 1e-6 * (worst / largest) + 1e-12);
        // Linear interpolation onto the nodes bounds how close any order can come.
        EXPECT_LT (reported, order >= 8 ? 1e-4f : 5e-2f);
    }

    double c[3];
    // Without samples there is no error to report, so the result is NaN and the null data pointer
    // is allowed.
    EXPECT_TRUE (std::isnan (chebFitSamples (c, 2, nullptr, 0)));
}
