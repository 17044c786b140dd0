#pragma once

#include <cmath>

/** Double-precision sine, cosine and arctangent for the per-block control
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

        // Octant by quarter turns, the quarter turn split in two so the
        // remainder keeps its precision near each multiple.
        constexpr double quarterHigh = 1.5707963267948966;
        constexpr double quarterLow = 6.123233995736766e-17;
        const auto k = (int) (w * 0.63661977236758134 + 0.5);
        const auto r = (w - k * quarterHigh) - k * quarterLow; // within +-pi/4
        const auto r2 = r * r;

        // Taylor series to r^15 and r^16: the first left-out term is below 1e-16 at pi/4.
        constexpr double sineSeries[] = { 1.0, -1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0,
                                          -1.0 / 39916800.0, 1.0 / 6227020800.0, -1.0 / 1307674368000.0 };
        constexpr double cosineSeries[] = { 1.0, -0.5, 1.0 / 24.0, -1.0 / 720.0, 1.0 / 40320.0, -1.0 / 3628800.0,
                                            1.0 / 479001600.0, -1.0 / 87178291200.0, 1.0 / 20922789888000.0 };
        const auto s = r * horner (sineSeries, r2);
        const auto c = horner (cosineSeries, r2);

        switch (k)
        {
            case 0:
                return { s, c };
            case 1:
                return { c, -s };
            default:
                return { -s, -c };
        }
    }

    /** The angle of (x, y), as std::atan2 for finite arguments; anything
        else goes to the library. */
    static double atan2 (double y, double x) noexcept
    {
        const auto ax = std::abs (x), ay = std::abs (y);
        const auto large = ax > ay ? ax : ay;
        const auto small = ax > ay ? ay : ax;

        if (! (large > 0.0 && large < 1.0e300 && small > 1.0e-300))
            return std::atan2 (y, x);

        auto a = small / large; // 0 .. 1
        double offset = 0.0;

        // Above tan(pi/12), atan(a) = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3)) brings it below.
        if (a > 0.26794919243112270)
        {
            constexpr double sqrt3 = 1.7320508075688772;
            a = (a * sqrt3 - 1.0) / (a + sqrt3);
            offset = 0.52359877559829887;
        }

        // Taylor series to a^21: the first left-out term is below 2e-14 of the result at tan(pi/12).
        const auto a2 = a * a;
        constexpr double series[] = { 1.0, -1.0 / 3.0, 1.0 / 5.0, -1.0 / 7.0, 1.0 / 9.0, -1.0 / 11.0,
                                      1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0 };
        auto angle = a * horner (series, a2) + offset;

        constexpr double halfPi = 1.5707963267948966;
        constexpr double pi = 3.1415926535897932;

        if (ay > ax)
            angle = halfPi - angle;

        if (x < 0.0)
            angle = pi - angle;

        return y < 0.0 ? -angle : angle;
    }
};
