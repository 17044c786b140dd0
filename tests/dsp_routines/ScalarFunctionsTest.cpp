/*
 * Compares scalar maths functions with references, mostly counting the error in units in the last
 * place, so that one bound serves tiny and huge results alike. Sweeps over the finite range of
 * float and double feed asinh and acosh, with the standard functions in long double as reference.
 * Fixed arguments cover atanh, erf, signed zeros, infinities and values outside the domain. The
 * float checks share a helper from the support header; the double checks use a counterpart defined
 * here.
 */
#include "dsp_routines/ScalarFunctions.h"

#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
using routine_test::withinUlps;

// Within ulps units in the last place of the double nearest to the reference.
::testing::AssertionResult withinDoubleUlps (double actual, long double reference, int ulps)
{
    const double nearest = (double) reference;
    // Equality comes first because it is the one way an infinite reference can match; the error
    // bound below applies to finite references.
    if (actual == nearest || (std::isnan (actual) && std::isnan (nearest)))
        return ::testing::AssertionSuccess();

    // Distance to the next double away from zero: for a result near 357, between 2^8 and 2^9, it
    // is 2^-44.
    const long double unit = (long double) std::nextafter (std::fabs (nearest), INFINITY) - std::fabs (nearest);
    const long double error = std::fabs ((long double) actual - reference);
    if (std::isfinite (nearest) && error <= ulps * unit)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " is " << (double) (error / unit) << " ulps from " << nearest;
}

// Magnitudes spread evenly in the exponent across the whole finite range, both signs.
template <typename T>
std::vector<T> acrossTheFiniteRange()
{
    std::vector<T> values;
    // For float the exponents run from -125 - 24 = -149 up to 127. At -149 a mantissa of 0.5 gives
    // 2^-150, which rounds to 0 and is dropped below, while 0.75 rounds up to the smallest
    // subnormal, 2^-149.
    const int lowest = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
    const int highest = std::numeric_limits<T>::max_exponent;
    for (int e = lowest; e < highest; ++e)
        for (const T mantissa : { (T) 0.5, (T) 0.6180339887, (T) 0.75, (T) 0.9999999 })
        {
            const T value = std::ldexp (mantissa, e);
            if (value != 0 && std::isfinite (value))
            {
                values.push_back (value);
                values.push_back (-value);
            }
        }
    // The loop ends just below 2^127 for float, about half the largest finite value, so the
    // extremes are added separately.
    values.push_back (std::numeric_limits<T>::max());
    values.push_back (-std::numeric_limits<T>::max());
    values.push_back (std::numeric_limits<T>::denorm_min());
    return values;
}
} // namespace

TEST (ScalarFunctions, BitIndexOfPowersOfTwo)
{
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ (bitIndexOfPowerOfTwo (1u << k), k);

    // Zero is no power of two; it gives the same answer as 1, so a caller cannot tell the two
    // apart by the result.
    EXPECT_EQ (bitIndexOfPowerOfTwo (0), 0);
    EXPECT_EQ (bitIndexOfPowerOfTwo (8), 3);
    EXPECT_EQ (bitIndexOfPowerOfTwo (0x80000000u), 31);
}

TEST (ScalarFunctions, AsinhDoubleIsCorrectOverTheWholeFiniteRange)
{
    for (const double x : acrossTheFiniteRange<double>())
        EXPECT_TRUE (withinDoubleUlps (mathAsinh (x), (long double) std::asinh ((long double) x), 2)) << "x = " << x;

    // -0.0 compares equal to 0.0, so the sign has to be read with signbit.
    EXPECT_TRUE (std::signbit (mathAsinh (-0.0)));
    EXPECT_EQ (mathAsinh (0.0), 0.0);
    EXPECT_EQ (mathAsinh (INFINITY), INFINITY);
    EXPECT_EQ (mathAsinh (-INFINITY), -INFINITY);
    EXPECT_TRUE (std::isnan (mathAsinh (NAN)));
}

TEST (ScalarFunctions, AsinhFloatIsCorrectOverTheWholeFiniteRange)
{
    for (const float x : acrossTheFiniteRange<float>())
        EXPECT_TRUE (withinUlps (mathAsinhFloat (x), std::asinh ((long double) x), 1)) << "x = " << x;

    // The old form cancelled here: -1e4 lost most digits, -1e20 gave minus infinity.
    EXPECT_TRUE (withinUlps (mathAsinhFloat (-1e4f), std::asinh (-1e4L), 1));
    // The square of 1e20 is 1e40, beyond the largest float of about 3.4e38, so this argument rules
    // out a square formed in float.
    EXPECT_TRUE (withinUlps (mathAsinhFloat (-1e20f), std::asinh (-1e20L), 1));
    EXPECT_TRUE (std::signbit (mathAsinhFloat (-0.0f)));
    EXPECT_TRUE (std::isnan (mathAsinhFloat (NAN)));
}

// Where x^2 overflows the literal ln (x + sqrt (x^2 - 1)) gave infinity. References: ln (x + sqrt (x^2 - 1))
// in Python's decimal at 50 digits, on the argument as stored.
TEST (ScalarFunctions, AcoshIsFiniteForEveryFiniteArgumentFromOne)
{
    struct Case
    {
        // A double in both tables: a float stored here keeps its exact value, and the cast back
        // returns the same number.
        double x;
        long double reference;
    };
    // For large x the result is close to ln 2 + ln x: at 1e155 that is 0.6931 + 356.9007 =
    // 357.5938, while x squared, 1e310, is beyond the largest double.
    const Case doubleCases[] = {
        { 1e155, 357.59383659463702633L },
        { 1.7976931348623157e308, 710.47586007394394204L },
        { INFINITY, INFINITY },
    };
    for (const auto& c : doubleCases)
        EXPECT_TRUE (withinDoubleUlps (mathAcosh (c.x), c.reference, 1)) << "x = " << c.x;

    const Case floatCases[] = {
        { 1e20f, 46.744849060481734L }, // the float nearest 1e20 is 100000002004087734272
        { 3.4028234663852886e38, 89.4159862326283L },
        { INFINITY, INFINITY },
    };
    for (const auto& c : floatCases)
        EXPECT_TRUE (withinUlps (mathAcoshFloat ((float) c.x), c.reference, 1)) << "x = " << c.x;

    for (const double x : acrossTheFiniteRange<double>())
    {
        if (x < 1.0)
            continue;
        // Mantissa 0.5 at exponent 1 is exactly 1, so the sweep includes the point where the
        // result is 0.
        EXPECT_TRUE (withinDoubleUlps (mathAcosh (x), (long double) std::acosh ((long double) x), 2)) << "x = " << x;
    }

    for (const float x : acrossTheFiniteRange<float>())
    {
        if (x < 1.0f)
            continue;
        EXPECT_TRUE (withinUlps (mathAcoshFloat (x), std::acosh ((long double) x), 2)) << "x = " << x;
    }

    // No real value below 1; large negative arguments used to give an infinity.
    for (const double x : { 0.999, -1.0, -2.0, -1e10, -1e155, -(double) INFINITY, (double) NAN })
    {
        EXPECT_TRUE (std::isnan (mathAcosh (x))) << x;
        EXPECT_TRUE (std::isnan (mathAcoshFloat ((float) x))) << x;
    }
}

TEST (ScalarFunctions, AcoshAtanhAndErfMatchTheStandardLibraryAtModerateArguments)
{
    for (const double x : { 1.0, 1.01, 1.5, 2.0, 10.0, 123.25, 1e4 })
    {
        // The absolute term carries the check at x = 1, where the reference is 0 and a relative
        // bound would allow nothing.
        EXPECT_NEAR (mathAcosh (x), std::acosh (x), 1e-12 * std::acosh (x) + 1e-9) << x;
        // The reference takes the argument after its rounding to float: acosh is steep just above
        // 1, so the rounding of 1.01 would otherwise count as an error of the function.
        EXPECT_NEAR (mathAcoshFloat ((float) x), std::acosh ((float) x), 1e-5f * std::acosh ((float) x) + 1e-6f) << x;
    }
    EXPECT_TRUE (std::isnan (mathAcosh (0.5)));
    EXPECT_TRUE (std::isnan (mathAcoshFloat (-0.5f)));

    for (const double x : { -0.99, -0.5, -0.1, 0.0, 0.001, 0.3, 0.75, 0.999 })
    {
        EXPECT_NEAR (mathAtanh (x), std::atanh (x), 1e-13 + 1e-13 * std::fabs (std::atanh (x))) << x;
        EXPECT_NEAR (mathAtanhFloat ((float) x), std::atanh ((float) x), 1e-6f + 2e-6f * std::fabs (std::atanh ((float) x))) << x;
    }
    // At the ends of the domain the result is infinite with the sign of the argument; beyond them
    // there is no real value.
    EXPECT_EQ (mathAtanh (1.0), INFINITY);
    EXPECT_EQ (mathAtanhFloat (-1.0f), -INFINITY);
    EXPECT_TRUE (std::isnan (mathAtanh (1.5)));

    for (const float x : { -3.0f, -1.0f, -0.25f, 0.0f, 1e-3f, 0.5f, 1.0f, 2.5f, 5.0f })
        EXPECT_TRUE (withinUlps (mathErfFloat (x), std::erf ((long double) x), 2)) << x;
}
