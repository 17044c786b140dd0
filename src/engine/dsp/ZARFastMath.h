#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

/** Double-precision sine, cosine, arctangent, base-2 logarithm and power of two for the per-block control
    path, where the library calls cost more than the maths around them. Plain
    series after a range reduction: no tables, no branches on the data but the
    octant, and a relative error within 1e-12 over the ranges the engine uses
    (measured by the tests). Not for the audio path's per-sample loops. */
struct ZARFastMath
{
    /** c[0] + c[1] x + c[2] x^2 + ..., innermost term first. */
    template <int n>
    static double horner (const double (&c)[n], double x) noexcept
    {
        auto sum = c[n - 1];

        for (int i = n - 2; i >= 0; --i)
            sum = c[i] + x * sum;

        return sum;
    }

    struct SinCos
    {
        double sin, cos;
    };

    /** Sine and cosine of an angle in [0, pi] (a normalised frequency times
        2 pi); outside that range the library is asked instead. */
    static SinCos sinCos (double w) noexcept
    {
        if (! (w >= 0.0 && w <= 3.1415926535897932))
            return { std::sin (w), std::cos (w) };

        return sinCosInRange (w);
    }

    /** sinCos for an angle known to be in [0, pi]. Without a branch, the
        octant picked by selects, so a loop over many angles can run on vectors. */
    static SinCos sinCosInRange (double w) noexcept
    {
        // Octant by quarter turns, the quarter turn split in two so the
        // remainder (within +-pi/4) keeps its precision near each multiple.
        constexpr double quarterHigh = 1.5707963267948966;
        constexpr double quarterLow = 6.123233995736766e-17;
        const auto x = w * 0.63661977236758134 + 0.5; // 0.5 .. 2.5
        const auto k = (x >= 1.0 ? 1.0 : 0.0) + (x >= 2.0 ? 1.0 : 0.0);
        const auto r = (w - k * quarterHigh) - k * quarterLow;
        const auto [s, c] = octantSeries (r);
        return { k == 0.0 ? s : (k == 1.0 ? c : -s), k == 0.0 ? c : (k == 1.0 ? -s : -c) };
    }

    /** atan2 without a branch, for loops over many arguments: false for
        arguments it does not take (not finite, too large or too small), whose
        angle is then meaningless. */
    static bool atan2InRange (double y, double x, double& angle) noexcept
    {
        const auto ax = std::abs (x), ay = std::abs (y);
        const auto large = ax > ay ? ax : ay;
        const auto small = ax > ay ? ay : ax;
        const bool inRange = (large > 0.0) & (large < 1.0e300) & (small > 1.0e-300);

        // Above tan(pi/12), atan(a) = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3)) brings it below.
        auto a = small / large; // 0 .. 1
        const bool reduce = a > 0.26794919243112270;
        constexpr double sqrt3 = 1.7320508075688772;
        a = reduce ? (a * sqrt3 - 1.0) / (a + sqrt3) : a;
        auto result = a * arctangentSeries (a * a) + (reduce ? 0.52359877559829887 : 0.0);

        constexpr double halfPi = 1.5707963267948966;
        constexpr double pi = 3.1415926535897932;
        result = ay > ax ? halfPi - result : result;
        result = x < 0.0 ? pi - result : result;
        angle = y < 0.0 ? -result : result;
        return inRange;
    }

    /** The angle of (x, y), as std::atan2 for finite arguments; anything
        else goes to the library. */
    static double atan2 (double y, double x) noexcept
    {
        double angle;
        return atan2InRange (y, x, angle) ? angle : std::atan2 (y, x);
    }

    /** Whether log2InRange takes a float: positive, finite and normal. */
    static bool log2Takes (float x) noexcept { return (x >= std::numeric_limits<float>::min()) & (x <= std::numeric_limits<float>::max()); }

    /** Whether exp2InRange takes x: within +-1000. */
    static bool exp2Takes (double x) noexcept { return (x >= -1000.0) & (x <= 1000.0); }

    /** log2 of a positive, finite, normal x, without a branch, so a loop over many
        arguments can run on vectors; anything else gives a meaningless value. */
    static double log2InRange (double x) noexcept
    {
        // The biased exponent read as a double exactly, with no integer conversion.
        const auto bits = std::bit_cast<uint64_t> (x);
        const auto exponent = std::bit_cast<double> ((bits >> 52) | 0x4330000000000000ull) - (4503599627370496.0 + 1023.0);
        auto m = std::bit_cast<double> ((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull); // 1 .. 2
        const bool high = m > 1.4142135623730951;
        m = high ? 0.5 * m : m;
        const auto s = (m - 1.0) / (m + 1.0); // within +-0.1716
        return (exponent + (high ? 1.0 : 0.0)) + 2.0 * s * atanhSeries (s * s) * 1.4426950408889634;
    }

    /** 2^x for x within +-1000, without a branch; outside that range the value is meaningless. */
    static double exp2InRange (double x) noexcept
    {
        // Rounded to the nearest integer by the magic constant, whose low bits then hold it.
        constexpr double magic = 6755399441055744.0;
        const auto shifted = x + magic;
        const auto k = shifted - magic;
        const auto scale = std::bit_cast<double> ((std::bit_cast<uint64_t> (shifted) + 1023u) << 52);
        return scale * exponentialSeries ((x - k) * 0.69314718055994531);
    }

private:
    // Sine and cosine of r within +-pi/4: Taylor series to r^15 and r^16, the
    // first left-out term below 1e-16 at pi/4.
    static SinCos octantSeries (double r) noexcept
    {
        const auto r2 = r * r;
        constexpr double sineSeries[] = { 1.0, -1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0,
                                          -1.0 / 39916800.0, 1.0 / 6227020800.0, -1.0 / 1307674368000.0 };
        constexpr double cosineSeries[] = { 1.0, -0.5, 1.0 / 24.0, -1.0 / 720.0, 1.0 / 40320.0, -1.0 / 3628800.0,
                                            1.0 / 479001600.0, -1.0 / 87178291200.0, 1.0 / 20922789888000.0 };
        return { r * horner (sineSeries, r2), horner (cosineSeries, r2) };
    }

    // atanh(s) / s in s^2, for s within 3 - 2 sqrt2: Taylor series to s^20, the first
    // left-out term below 1e-15 of the result.
    static double atanhSeries (double s2) noexcept
    {
        constexpr double series[] = { 1.0, 1.0 / 3.0, 1.0 / 5.0, 1.0 / 7.0, 1.0 / 9.0, 1.0 / 11.0,
                                      1.0 / 13.0, 1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0 };
        return horner (series, s2);
    }

    // e^y for y within +-ln2 / 2: Taylor series to y^13, the first left-out term below 1e-17.
    static double exponentialSeries (double y) noexcept
    {
        constexpr double series[] = { 1.0, 1.0, 1.0 / 2.0, 1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0,
                                      1.0 / 5040.0, 1.0 / 40320.0, 1.0 / 362880.0, 1.0 / 3628800.0,
                                      1.0 / 39916800.0, 1.0 / 479001600.0, 1.0 / 6227020800.0 };
        return horner (series, y);
    }

    // atan(a) / a in a^2, for a within tan(pi/12): Taylor series to a^21, the first
    // left-out term below 2e-14 of the result at tan(pi/12).
    static double arctangentSeries (double a2) noexcept
    {
        constexpr double series[] = { 1.0, -1.0 / 3.0, 1.0 / 5.0, -1.0 / 7.0, 1.0 / 9.0, -1.0 / 11.0,
                                      1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0 };
        return horner (series, a2);
    }
};
