#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// Shared by the routine tests: lengths that leave every remainder of blocks of 4, 8 and 16,
// seeded random arrays, tolerances against long double references, and constants several tests use.
namespace routine_test
{
inline constexpr int remainderLengths[] = { 0, 1, 7, 15, 16, 17, 1000 };

inline std::vector<float> randomFloats (int n, unsigned seed, float lo = -1.0f, float hi = 1.0f)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (lo, hi);
    std::vector<float> values ((size_t) std::max (n, 0));

    for (auto& value : values)
        value = distribution (generator);

    return values;
}

// Small integers as floats: exact sums and distances, and many ties.
inline std::vector<float> randomIntegers (int n, unsigned seed, int lo, int hi)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<int> distribution (lo, hi);
    std::vector<float> values ((size_t) std::max (n, 0));

    for (auto& value : values)
        value = (float) distribution (generator);

    return values;
}

inline constexpr long double floatEpsilon = 0x1p-24L;
inline constexpr long double pi = 3.141592653589793238462643383279502884L;
inline constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// What a float reduction may be off from the exact sum: one rounding of the result, plus the
// error of single-precision partial sums over runs of up to 16 terms (the blocked scheme), which
// also covers a double-precision accumulation.
inline long double reductionTolerance (long double exact, long double sumOfMagnitudes)
{
    return floatEpsilon * std::fabs (exact) + 16.0L * floatEpsilon * sumOfMagnitudes + 1e-30L;
}

// Within a few units in the last place of the float nearest to the reference; two not-a-numbers
// agree.
inline ::testing::AssertionResult withinUlps (float actual, long double reference, int ulps)
{
    if (std::isnan (actual) && std::isnan (reference))
        return ::testing::AssertionSuccess();

    const float nearest = (float) reference;
    const long double unit = std::isinf (nearest) ? 0.0L : (long double) std::nextafter (std::fabs (nearest), INFINITY) - std::fabs (nearest);
    const long double error = std::fabs ((long double) actual - reference);

    if (actual == nearest || error <= ulps * unit)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " is " << error / (unit > 0 ? unit : 1) << " ulps from " << (double) reference;
}

inline bool sameBits (float a, float b)
{
    return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b);
}
} // namespace routine_test
