#include "dsp_routines/SpecialFunctions.h"

#include "RoutineTestSupport.h"
#include "fixtures/SpecialFunctionsFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using namespace special_function_fixtures;

constexpr double eps = 0x1p-52;

// Error in units of the reference's magnitude, with an absolute floor where the function
// crosses zero and relative precision means nothing.
double scaledError (double actual, double reference, double floor)
{
    return std::fabs (actual - reference) / std::max (std::fabs (reference), floor);
}
} // namespace

TEST (SpecialFunctions, ErrorFunctionsMatchMpmathInEveryInterval)
{
    for (const auto& c : erfCases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_LE (scaledError (specialErf (c.x), c.erf, 1e-300), 2 * eps);

        // exp (-x^2) inherits the rounding of x^2.
        EXPECT_LE (scaledError (specialErfc (c.x), c.erfc, 1e-300), 8 * eps + c.x * c.x * eps);
    }
}

TEST (SpecialFunctions, ErrorFunctionEdges)
{
    EXPECT_EQ (specialErf (0.0), 0.0);
    EXPECT_EQ (specialErf (6.9), 1.0);
    EXPECT_EQ (specialErf (-6.9), -1.0);
    EXPECT_EQ (specialErf (1e300), 1.0);
    EXPECT_EQ (specialErf (-1.0), -0.8427007929497149);
    EXPECT_TRUE (std::isnan (specialErf (NAN)));

    EXPECT_DOUBLE_EQ (specialErfc (0.0), 1.0);

    for (double x : { 0.1, 0.9, 2.5, 5.0, 11.0 })
        EXPECT_DOUBLE_EQ (specialErfc (-x), 2.0 - specialErfc (x)) << x;
}

TEST (SpecialFunctions, SinglePrecisionErfcIsTheDoubleRounded)
{
    for (float x : { -3.0f, -0.25f, 0.0f, 0.5f, 1.75f, 4.0f, 9.5f })
        EXPECT_EQ (specialErfcFloat (x), (float) specialErfc ((double) x)) << x;
}

TEST (SpecialFunctions, LogGammaMatchesMpmathInEveryInterval)
{
    for (const auto& c : logGammaCases)
    {
        SCOPED_TRACE (c.x);

        // Absolute below 1: ln Gamma crosses zero at 1 and 2.
        EXPECT_LE (scaledError (specialLogGamma (c.x), c.value, 1.0), 3 * eps);
        EXPECT_EQ (specialLogGamma (-c.x), specialLogGamma (c.x));
    }
}

TEST (SpecialFunctions, LogGammaEdges)
{
    EXPECT_EQ (specialLogGamma (1.0), 0.0);
    EXPECT_EQ (specialLogGamma (2.0), 0.0);
    EXPECT_NEAR (specialLogGamma (3.0), std::log (2.0), 2 * eps);
    EXPECT_EQ (specialLogGamma (-3.0), specialLogGamma (3.0));
    EXPECT_NEAR (specialLogGamma (1.4), std::lgamma (1.4L), 2e-15);
    EXPECT_EQ (specialLogGamma (0.0), INFINITY);
}

// Stirling's series summed in Python's decimal at 60 digits (on the float argument as stored for the single
// precision rows); an infinite reference is a ln Gamma beyond the type's largest value.
TEST (SpecialFunctions, LogGammaFarOutAndAtInfinity)
{
    struct Case
    {
        double x;
        double reference;
    };
    const Case doubleCases[] = {
        { 1e300, 6.897755278982137e302 },
        { 2.558e305, 1.7962984030516992e308 }, // ln w (w - 0.5) alone overflows here
        { 1.7976931348623157e308, INFINITY },
        { INFINITY, INFINITY },
    };
    for (const auto& c : doubleCases)
    {
        SCOPED_TRACE (c.x);
        if (std::isinf (c.reference))
            EXPECT_EQ (specialLogGamma (c.x), INFINITY);
        else
            EXPECT_LE (scaledError (specialLogGamma (c.x), c.reference, 1.0), 3 * eps);
        EXPECT_EQ (specialLogGamma (-c.x), specialLogGamma (c.x));
    }

    // x^2 overflowed a float from 1.85e19 on and gave not-a-number.
    const Case floatCases[] = {
        { 1.85e19, 8.022395953496166e20 },
        { 1e30, 6.807755382926351e31 },
        { 3e36, 2.4897503056528993e38 },
        { 3.4028234663852886e38, INFINITY },
        { INFINITY, INFINITY },
    };
    for (const auto& c : floatCases)
    {
        const float x = (float) c.x;
        SCOPED_TRACE (x);
        EXPECT_TRUE (routine_test::withinUlps (specialLogGammaFloat (x), c.reference, 1));
        EXPECT_EQ (specialLogGammaFloat (-x), specialLogGammaFloat (x));
    }
}

TEST (SpecialFunctions, SinglePrecisionLogGammaIsFiniteWhereverTheValueFitsAFloat)
{
    // Stirling's branch, from 6 up to the last float whose ln Gamma is below the largest float.
    for (float x = 6.0f; x < 4.08e36f; x *= 1.37f)
    {
        EXPECT_TRUE (std::isfinite (specialLogGammaFloat (x))) << x;
        EXPECT_TRUE (routine_test::withinUlps (specialLogGammaFloat (x), std::lgamma ((long double) x), 2)) << x;
    }
}

TEST (SpecialFunctions, SinglePrecisionLogGammaFollowsTheDouble)
{
    for (const auto& c : logGammaCases)
    {
        if (c.x < 1e-6 || c.x > 1e5)
            continue;

        const float x = (float) c.x;
        SCOPED_TRACE (x);
        const double reference = specialLogGamma ((double) x);
        EXPECT_LE (scaledError (specialLogGammaFloat (x), reference, 1.0), 2e-6);
        EXPECT_EQ (specialLogGammaFloat (-x), specialLogGammaFloat (x));
    }

    EXPECT_EQ (specialLogGammaFloat (0.0f), INFINITY);
}

TEST (SpecialFunctions, BesselOrdersZeroAndOneMatchMpmath)
{
    for (const auto& c : besselCases)
    {
        SCOPED_TRACE (c.x);
        const double w = std::fabs (c.x);

        // Far out the phase carries the rounding of x itself (one unit in its last place).
        const double tolerance = w < 12.5 ? 2 * eps : std::sqrt (2.0 / (M_PI * w)) * (4 * eps + std::nextafter (w, INFINITY) - w);
        EXPECT_NEAR (specialBesselJ0 (c.x), c.j0, tolerance);
        EXPECT_NEAR (specialBesselJ1 (c.x), c.j1, tolerance);
    }

    EXPECT_EQ (specialBesselJ0 (0.0), 1.0);
    EXPECT_EQ (specialBesselJ1 (0.0), 0.0);
    EXPECT_TRUE (std::isnan (specialBesselJ0 (NAN)));
}

TEST (SpecialFunctions, BesselIntegerOrdersMatchMpmath)
{
    for (const auto& c : besselOrderCases)
    {
        SCOPED_TRACE (::testing::Message() << c.x << ", order " << c.n);
        const float actual = specialBesselJn (c.x, c.n);
        EXPECT_NEAR (actual, c.value, 1e-7 + 2e-7 * std::fabs (c.value));
    }
}

TEST (SpecialFunctions, BesselIntegerOrderEdges)
{
    for (float x : { 0.5f, 2.0f, 7.25f, 30.0f, -3.5f, -40.0f })
    {
        EXPECT_EQ (specialBesselJn (x, -3), -specialBesselJn (x, 3)) << x;
        EXPECT_EQ (specialBesselJn (x, -4), specialBesselJn (x, 4)) << x;
        EXPECT_EQ (specialBesselJn (x, 0), (float) specialBesselJ0 (x)) << x;
        EXPECT_EQ (specialBesselJn (x, 1), (float) specialBesselJ1 (x)) << x;
        EXPECT_EQ (specialBesselJn (x, -1), (float) -specialBesselJ1 (x)) << x;
    }

    EXPECT_EQ (specialBesselJn (0.0f, 4), 0.0f);
    EXPECT_EQ (specialBesselJn (1e-39f, 2), 0.0f);
}

TEST (SpecialFunctions, NormalQuantileIsTheApproximationRounded)
{
    for (const auto& c : quantileCases)
    {
        // The approximation's relative error (1.15e-9) is far below a float's spacing.
        EXPECT_TRUE (routine_test::withinUlps (specialNormalQuantile (c.p), c.value, 1)) << c.p;
    }

    EXPECT_EQ (specialNormalQuantile (0.5f), 0.0f);
    EXPECT_NEAR (specialNormalQuantile (0.975f), 1.959964f, 1e-6f);
    EXPECT_EQ (specialNormalQuantile (0.0f), -3.4028235e+38f);
    EXPECT_EQ (specialNormalQuantile (-1.0f), -3.4028235e+38f);
    EXPECT_EQ (specialNormalQuantile (1.0f), 3.4028235e+38f);
    EXPECT_EQ (specialNormalQuantile (2.0f), 3.4028235e+38f);
}

TEST (SpecialFunctions, IncompleteGammaMatchesMpmath)
{
    // The series stops at a relative term of 2.5e-10 and the continued fraction at 1e-8.
    for (const auto& c : gammaPCases)
        EXPECT_NEAR (specialGammaP (c.a, c.x), c.value, 3e-8) << c.a << ", " << c.x;

    for (float x : { 0.01f, 0.5f, 1.0f, 3.0f, 20.0f })
        EXPECT_NEAR (specialGammaP (1.0f, x), 1.0 - std::exp (-(double) x), 3e-8) << x;
}

TEST (SpecialFunctions, IncompleteGammaSentinels)
{
    EXPECT_EQ (specialGammaP (0.0f, 1.0f), -1.0f);
    EXPECT_EQ (specialGammaP (-2.0f, 1.0f), -1.0f);
    EXPECT_EQ (specialGammaP (2.0f, 0.0f), 0.0f);
    EXPECT_EQ (specialGammaP (2.0f, -1.0f), 0.0f);

    // All of the distribution lies below infinity: 1 for any shape, where both formulas met inf - inf.
    for (float a : { 1e-3f, 0.5f, 1.0f, 7.5f, 1e6f, 3e38f })
        EXPECT_EQ (specialGammaP (a, INFINITY), 1.0f) << a;
    EXPECT_EQ (specialGammaP (INFINITY, INFINITY), -1.0f);

    // Far above the mean the series needs more terms than its limit.
    EXPECT_EQ (specialGammaP (1e9f, 1e9f - 10.0f), -1.0f);
}

TEST (SpecialFunctions, IncompleteBetaMatchesMpmath)
{
    for (const auto& c : betaICases)
        EXPECT_NEAR (specialBetaI (c.x, c.a, c.b), c.value, 3e-8) << c.x << ", " << c.a << ", " << c.b;
}

TEST (SpecialFunctions, IncompleteBetaEdges)
{
    EXPECT_FLOAT_EQ (specialBetaI (0.5f, 2.0f, 2.0f), 0.5f);
    EXPECT_EQ (specialBetaI (1.5f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ (specialBetaI (1.0f, 3.0f, 2.0f), 1.0f);
    EXPECT_EQ (specialBetaI (0.0f, 3.0f, 2.0f), 0.0f);
    EXPECT_EQ (specialBetaI (-0.5f, 3.0f, 2.0f), 0.0f);
    EXPECT_EQ (specialBetaI (0.5f, 0.0f, 2.0f), -1.0f);
    EXPECT_EQ (specialBetaI (0.5f, 2.0f, -1.0f), -1.0f);

    // Very large parameters need more than the fraction's 500 steps.
    EXPECT_EQ (specialBetaI (0.5f, 1e9f, 1e9f), -1.0f);
}
