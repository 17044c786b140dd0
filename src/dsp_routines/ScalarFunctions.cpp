#include "ScalarFunctions.h"

#include "SpecialFunctions.h"

#include <cmath>
#include <limits>

std::int32_t bitIndexOfPowerOfTwo (std::uint32_t v)
{
    static constexpr std::int32_t positions[32] = { 0, 1, 28, 2, 29, 14, 24, 3, 30, 22, 20, 15, 25, 17, 4, 8,
                                                    31, 27, 13, 23, 21, 19, 16, 7, 26, 12, 18, 6, 11, 5, 10, 9 };
    return positions[(std::uint32_t) (v * 0x077CB531u) >> 27];
}

double mathAsinh (double x)
{
    const double a = std::fabs (x);
    double magnitude;

    // Beyond 2^28, a^2 + 1 rounds to a^2 and asinh a = ln 2a to within half an ulp; below it,
    // ln (a + sqrt (a^2 + 1)) is rewritten as log1p of a small-first sum so tiny a keep their digits.
    if (a > 0x1p28)
        magnitude = std::log (a) + 0.69314718055994530942;
    else
        magnitude = std::log1p (a + a * a / (1.0 + std::sqrt (1.0 + a * a)));

    return std::copysign (magnitude, x);
}

// Double precision carries more than enough digits to round the float result correctly.
float mathAsinhFloat (float x) { return (float) mathAsinh ((double) x); }

// Below 1 there is no real value; the formula alone would give -inf or +inf for large negative x.
// Where x^2 - 1 rounds to x^2, acosh x = ln 2x, taken as ln x + ln 2 so that x^2 (which overflows
// from 1.8e19 in float and 1.3e154 in double) is never formed.
float mathAcoshFloat (float x)
{
    if (! (x >= 1.0f))
        return std::numeric_limits<float>::quiet_NaN();

    if (x > 0x1p14f)
        return std::log (x) + 0.6931472f;

    return std::log (x + std::sqrt (x * x - 1.0f));
}

double mathAcosh (double x)
{
    if (! (x >= 1.0))
        return std::numeric_limits<double>::quiet_NaN();

    if (x > 0x1p28)
        return std::log (x) + 0.69314718055994530942;

    return std::log (x + std::sqrt (x * x - 1.0));
}

float mathAtanhFloat (float x) { return 0.5f * std::log ((1.0f + x) / (1.0f - x)); }

double mathAtanh (double x) { return 0.5 * std::log ((1.0 + x) / (1.0 - x)); }

float mathErfFloat (float x) { return (float) specialErf ((double) x); }
