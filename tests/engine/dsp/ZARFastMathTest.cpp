/*
 * Measures fast double-precision approximations of sine and cosine, arctangent, base-two logarithm
 * and power of two against the standard library. The accuracy tests sweep a grid or seeded random
 * inputs, keep the worst error seen and compare it with one shared bound. Inputs with special
 * answers, such as zeros, infinities and NaN, are checked separately for agreement with the
 * library.
 */
#include "engine/dsp/ZARFastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

// The approximations against the library in long double, over the ranges the
// control path feeds them: the largest relative error is printed and held to 1e-12.
namespace
{
constexpr double bound = 1.0e-12;
constexpr long double fastMathPi = 3.141592653589793238462643383279502884L;

// Divides the error by the exact value, so 1.000001 against 1 gives about 1e-6. An exact zero
// cannot be divided by, so there the value itself counts as the error. The result is sharper than
// double rounding only where long double is wider than double.
double relativeError (double value, long double exact)
{
    if (exact == 0.0L)
        return std::abs (value);

    return (double) std::abs (((long double) value - exact) / exact);
}

// Normalised frequencies from 1e-6 of the rate to Nyquist, spaced evenly in pitch,
// plus the octant edges where the reduction switches.
std::vector<double> angles()
{
    std::vector<double> w;

    // The constant factor of 1.0005 gives about 26000 angles, as many per octave at the bottom as
    // at the top.
    for (double f = 1.0e-6; f < 0.5; f *= 1.0005)
        w.push_back (2.0 * (double) fastMathPi * f);

    // Nudges that leave the range 0 to pi are dropped, for instance 0 minus 1e-9.
    for (auto edge : { 0.0L, fastMathPi / 4, fastMathPi / 2, 3 * fastMathPi / 4, fastMathPi })
        for (double nudge : { -1.0e-15, -1.0e-9, 0.0, 1.0e-9, 1.0e-15 })
            if (const auto x = (double) edge + nudge; x >= 0.0 && x <= (double) fastMathPi)
                w.push_back (x);

    return w;
}
} // namespace

TEST (ZARFastMathTest, SineAndCosineStayWithinTheirBoundFromDcToNyquist)
{
    double worstSin = 0.0, worstCos = 0.0;

    for (auto w : angles())
    {
        const auto [s, c] = ZARFastMath::sinCos (w);
        // Near a zero of the function the error is taken against the angle's own scale.
        const auto exactSin = std::sin ((long double) w);
        const auto exactCos = std::cos ((long double) w);
        // Close to a zero crossing a tiny absolute error would be a huge relative one, so for
        // exact values up to 1e-3 the absolute error is divided by 1e-3 instead. The bound of
        // 1e-12 then permits an absolute error of 1e-15.
        worstSin = std::max (worstSin, std::abs (exactSin) > 1.0e-3L ? relativeError (s, exactSin) : (double) std::abs ((long double) s - exactSin) / 1.0e-3);
        worstCos = std::max (worstCos, std::abs (exactCos) > 1.0e-3L ? relativeError (c, exactCos) : (double) std::abs ((long double) c - exactCos) / 1.0e-3);
    }

    std::printf ("sin: largest relative error %.3g, cos: %.3g\n", worstSin, worstCos);
    EXPECT_LE (worstSin, bound);
    EXPECT_LE (worstCos, bound);
}

// The sweep above relaxes its measure near zero; this test does not. For an angle of 1e-12 the
// sine must be right to about 1e-24.
TEST (ZARFastMathTest, SineIsRelativelyExactForTheSmallestAngles)
{
    for (double w : { 1.0e-12, 1.0e-8, 3.0e-5, 1.0e-3 })
        EXPECT_LE (relativeError (ZARFastMath::sinCos (w).sin, std::sin ((long double) w)), bound) << w;
}

TEST (ZARFastMathTest, ArctangentStaysWithinItsBoundInEveryQuadrant)
{
    // The fixed seed repeats the same points on each run with the same library.
    std::mt19937 rng (3);
    std::uniform_real_distribution<double> angle (-(double) fastMathPi, (double) fastMathPi);
    std::uniform_real_distribution<double> decades (-12.0, 12.0);
    double worst = 0.0;

    for (int i = 0; i < 200000; ++i)
    {
        const auto a = angle (rng);
        const auto r = std::pow (10.0, decades (rng));
        // The exact answer is taken from the rounded x and y rather than from the drawn angle, so
        // rounding in these products does not count against the approximation. The radius spans 24
        // decades to show that only the ratio and signs matter.
        const auto x = r * std::cos (a), y = r * std::sin (a);
        worst = std::max (worst, relativeError (ZARFastMath::atan2 (y, x), std::atan2 ((long double) y, (long double) x)));
    }

    std::printf ("atan2: largest relative error %.3g\n", worst);
    EXPECT_LE (worst, bound);
}

TEST (ZARFastMathTest, ArctangentKeepsTheLibrarysAnswersAtItsEdges)
{
    const auto inf = std::numeric_limits<double>::infinity();
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        double y, x;
    };

    // Exact equality is asked for here, not closeness: the axes, the origin, infinite arguments
    // and a subnormal y of 1e-310 must give the library's own result.
    for (auto [y, x] : { Case { 0.0, 1.0 }, Case { 0.0, -1.0 }, Case { 1.0, 0.0 }, Case { -1.0, 0.0 }, Case { 0.0, 0.0 },
                         Case { 1.0, inf }, Case { inf, 1.0 }, Case { -1.0, -inf }, Case { 1.0e-310, 1.0 } })
        EXPECT_EQ (ZARFastMath::atan2 (y, x), std::atan2 (y, x)) << y << ", " << x;

    // NaN never compares equal to itself, so these cases cannot join the equality loop.
    EXPECT_TRUE (std::isnan (ZARFastMath::atan2 (nan, 1.0)));
    EXPECT_TRUE (std::isnan (ZARFastMath::atan2 (1.0, nan)));
}

TEST (ZARFastMathTest, LogarithmAndPowerOfTwoStayWithinTheirBound)
{
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> decades (-300.0, 300.0), nearOne (-1.0e-3, 1.0e-3), exponents (-1000.0, 1000.0);
    // The fixed values include neighbouring doubles around the square root of 2 and values a hair
    // above and below 1, where the logarithm nears zero and a relative bound is hardest to hold.
    std::vector<double> xs { 1.0, 2.0, 0.5, 1.4142135623730951, 1.4142135623730949, 0.70710678118654757, 1.0 + 1.0e-15, 1.0 - 1.0e-16 };

    for (int i = 0; i < 100000; ++i)
    {
        xs.push_back (std::pow (10.0, decades (rng)));
        xs.push_back (1.0 + nearOne (rng));
    }

    double worstLog = 0.0, worstPower = 0.0;

    for (auto x : xs)
    {
        // At 1 the answer is zero: the error is taken as it stands.
        const auto value = ZARFastMath::log2InRange (x);
        worstLog = std::max (worstLog, x == 1.0 ? std::abs (value) : relativeError (value, std::log2 ((long double) x)));
    }

    for (int i = 0; i < 200000; ++i)
    {
        // The first 1000 exponents run from -250 to 249.5 in steps of one half, so whole and half
        // powers are hit exactly; the rest are random between -1000 and 1000.
        const auto x = i < 1000 ? (i - 500) * 0.5 : exponents (rng);
        worstPower = std::max (worstPower, relativeError (ZARFastMath::exp2InRange (x), std::exp2 ((long double) x)));
    }

    std::printf ("log2: largest relative error %.3g, exp2: %.3g\n", worstLog, worstPower);
    EXPECT_LE (worstLog, bound);
    EXPECT_LE (worstPower, bound);
}
