#include "dsp_routines/SpecialFunctions.h"

#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/SpecialFunctionTables.h"

#include <cmath>
#include <limits>

namespace
{
using namespace special_tables;

// The tables typed here are checked against mpmath by
// tests/dsp_routines/reference/special_function_tables.py, which reads them from this file.

// erfc (x) = t e^(-x^2) Q (t - 1/2), t = c / (|x| + c); highest power first.
constexpr double erfcPolynomial[23] = {
    0.0012710976495261409, 0.00011931402283834095, -0.003963850973605135, -0.0008707796353172959, 0.007736725283135267, 0.003833351262648873,
    -0.012722381378212275, -0.013382364453346007, 0.016131532973325226, 0.039097684558848406, 0.002493672000535033, -0.0838864557023002,
    -0.11946395996432542, 0.016620792496936737, 0.35752427444953105, 0.8052764087529106, 1.1890298290927332, 1.3704021768233816,
    1.313146538310231, 1.0792551515585667, 0.7743681991195386, 0.49016508058531844, 0.2753747415973768
};
constexpr double erfcScale = 3.97886080735226;

// ln Gamma (k + f) for k = 0..5 in powers of f, constant first; row 0 is ln Gamma (1 + f), from
// which ln f is taken away.
constexpr float logGammaFloatRows[6][9] = {
    { 0.0f, -0.5772111f, 0.8223183f, -0.3989715f, 0.2606255f, -0.1735767f, 0.09641037f, -0.03595617f, 0.00636129f },
    { 0.0f, -0.5772111f, 0.8223183f, -0.3989715f, 0.2606255f, -0.1735767f, 0.09641037f, -0.03595617f, 0.00636129f },
    { 0.0f, 0.4227844f, 0.3224659f, -0.06733931f, 0.0205091f, -0.00715961f, 0.002456085f, -0.000665921f, 9.659828e-05f },
    { 0.6931472f, 0.9227843f, 0.197467f, -0.02568503f, 0.004952529f, -0.001125479f, 0.000267735f, -5.558844e-05f, 6.807026e-06f },
    { 1.791759f, 1.256118f, 0.1419115f, -0.01333989f, 0.001869041f, -0.000311451f, 5.580979e-05f, -9.267953e-06f, 9.796396e-07f },
    { 3.178054f, 1.506118f, 0.1106615f, -0.008131611f, 0.0008927663f, -0.0001170131f, 1.670757e-05f, -2.295997e-06f, 2.132337e-07f },
};

// The quantile's rational functions, highest power first.
constexpr double quantileCentralNumerator[6] = { -39.69683028665376, 220.9460984245205, -275.9285104469687, 138.357751867269, -30.66479806614716, 2.506628277459239 };
constexpr double quantileCentralDenominator[6] = { -54.47609879822406, 161.5858368580409, -155.6989798598866, 66.80131188771972, -13.28068155288572, 1.0 };
constexpr double quantileTailNumerator[6] = { -0.007784894002430293, -0.3223964580411365, -2.400758277161838, -2.549732539343734, 4.374664141464968, 2.938163982698783 };
constexpr double quantileTailDenominator[5] = { 0.007784695709041462, 0.3224671290700398, 2.445134137142996, 3.754408661907416, 1.0 };
constexpr double quantileLowerBreak = 0.02425;

// Order at which the downward recurrence starts for orders 0..29; high enough that the float
// result has settled.
constexpr int besselStartOrders[30] = { 12, 12, 12, 14, 16, 18, 20, 20, 22, 24, 26, 28, 28, 30, 30, 32, 34, 36, 36, 38, 38, 40, 40, 42, 42, 44, 46, 48, 48, 50 };

// The continued fractions add this to each denominator so a zero never divides.
constexpr double lentzTiny = 1.1754943508222875e-46;
constexpr double quarterPi = 0.7853981633974483;

template <int N>
double horner (const double (&row)[N], double v)
{
    double r = row[0];

    for (int i = 1; i < N; ++i)
        r = r * v + row[i];

    return r;
}

double horner (const double* row, int count, double v)
{
    double r = row[0];

    for (int i = 1; i < count; ++i)
        r = r * v + row[i];

    return r;
}

// Index of an interval row; the arguments are finite and in range by the callers' tests, the
// clamp only guards against a rounding at an interval's end.
int rowIndex (double value, int rows)
{
    const int k = (int) value;
    return k < 0 ? 0 : (k >= rows ? rows - 1 : k);
}

// J0 (isOrderOne false) or J1 / x below 8.5, J0 or J1 above; the caller applies x and the sign.
double besselSmallOrder (double w, bool isOrderOne)
{
    if (w < 1.0)
    {
        const double z = w * w;

        if (isOrderOne)
            return 0.5 + z * (-0.0625 + z * (0.0026041666666666245 + z * (-5.425347222188379e-05 + z * (6.7816840144764e-07 + z * (-5.65140051697e-09 + z * (3.363594618e-11 - 1.4810349e-13 * z))))));

        return 1.0 + z * (-0.24999999999999997 + z * (0.01562499999999924 + z * (-0.0004340277777716935 + z * (6.7816840038636e-06 + z * (-6.78167892231e-08 + z * (4.70889868e-10 - 2.3655394e-12 * z))))));
    }

    if (w < 8.5)
    {
        const double z = w * w / 16.0;
        const int k = rowIndex (z, 5);
        return horner (isOrderOne ? besselJ1SmallRows[k] : besselJ0SmallRows[k], z - k - 0.5);
    }

    if (w < 12.5)
    {
        const double whole = std::trunc (w);
        const int k = rowIndex (whole - 8.0, 5);
        return horner (isOrderOne ? besselJ1MidRows[k] : besselJ0MidRows[k], w - whole - 0.5);
    }

    const double y = 24.0 / w;
    const double z = y * y;
    const double* row = isOrderOne ? besselJ1LargeRows[rowIndex (z, 4)] : besselJ0LargeRows[rowIndex (z, 4)];
    const double amplitude = std::sqrt (y) * horner (row, 7, z);
    const double phase = w - quarterPi + y * horner (row + 7, 6, z);
    return isOrderOne ? amplitude * std::sin (phase) : amplitude * std::cos (phase);
}
} // namespace

double specialErf (double x)
{
    if (std::isnan (x))
        return x;

    const double w = std::fabs (x);
    double y = 1.0;

    if (w < 2.2)
    {
        const double t = w * w;
        const int k = rowIndex (t, 5);
        y = w * horner (erfSmallRows[k], t - k);
    }
    else if (w < 6.9)
    {
        const double whole = std::trunc (w);
        y = horner (erfLargeRows[rowIndex (whole - 2.0, 5)], w - whole);

        // The rows hold erfc^(1/16), whose relative error the squarings multiply only by 16.
        y *= y;
        y *= y;
        y *= y;
        y *= y;
        y = 1.0 - y;
    }

    return x < 0.0 ? -y : y;
}

double specialErfc (double x)
{
    const double t = erfcScale / (std::fabs (x) + erfcScale);
    const double y = t * std::exp (-x * x) * horner (erfcPolynomial, t - 0.5);
    return x < 0.0 ? 2.0 - y : y;
}

float specialErfcFloat (float x)
{
    return (float) specialErfc ((double) x);
}

double specialLogGamma (double x)
{
    const double w = std::fabs (x);

    if (w < 0.5)
        return -std::log (w * horner (logGammaSmallRows[w < 0.25 ? 0 : 1], w));

    if (w < 3.5)
    {
        // The map to t spreads the range near 1 and 2, where ln Gamma crosses zero, over whole
        // rows; t runs from -4 to 2.375.
        const double t = w - 4.5 / (w + 0.5);
        const double k = std::floor (t);
        return horner (logGammaMidRows[rowIndex (k + 4.0, 7)], t - k - 0.5);
    }

    if (w < 8.0)
    {
        const double whole = std::trunc (w);
        return horner (logGammaLargeRows[rowIndex (whole - 3.0, 5)], w - whole - 0.5);
    }

    // Far out ln w (w - 0.5) overflows while ln Gamma still fits, and ln w (w - 0.5) - w is
    // inf - inf at infinity; the terms dropped here are below a unit in the last place.
    if (w > 0x1p1000)
        return w * (std::log (w) - 1.0);

    const double z = 1.0 / (w * w);
    const double series = ((((-0.0016331235920050082 * z + 0.0008364453370338596) * z - 0.0005951894757572819) * z + 0.0007936505750541542) * z - 0.0027777777773546303) * z + 0.08333333333333309;
    return std::log (w) * (w - 0.5) - w + 0.9189385332046728 + series / w;
}

float specialLogGammaFloat (float x)
{
    const float w = std::fabs (x);

    // In double, where x^2 cannot overflow, and as (w - 0.5) (ln w - 1) so that infinity stays
    // infinite; the result only overflows where ln Gamma itself passes the largest float.
    if (! (w < 6.0f))
    {
        const double wd = w;
        const double z = 1.0 / (wd * wd);
        return (float) ((0.08333333333333333 - 0.002777777777777778 * z) / wd + (wd - 0.5) * (std::log (wd) - 1.0) - 0.5 + 0.9189385332046728);
    }

    const int k = (int) w;
    const float f = w - (float) k;
    const float* c = logGammaFloatRows[k];
    const float result = c[0] + f * (c[1] + f * (c[2] + f * (c[3] + f * (c[4] + f * (c[5] + f * (c[6] + f * (c[7] + f * c[8])))))));
    return k == 0 ? result - std::log (f) : result;
}

float specialNormalQuantile (float p)
{
    if (p <= 0.0f)
        return -3.4028235e+38f;

    if (p >= 1.0f)
        return 3.4028235e+38f;

    const double pd = p;

    if (pd < quantileLowerBreak)
    {
        const double q = std::sqrt (-2.0 * std::log (pd));
        return (float) (horner (quantileTailNumerator, q) / horner (quantileTailDenominator, q));
    }

    if (pd <= 1.0 - quantileLowerBreak)
    {
        const double q = pd - 0.5;
        const double r = q * q;
        return (float) (q * horner (quantileCentralNumerator, r) / horner (quantileCentralDenominator, r));
    }

    const double q = std::sqrt (-2.0 * std::log (1.0 - pd));
    return (float) (-horner (quantileTailNumerator, q) / horner (quantileTailDenominator, q));
}

float specialGammaP (float a, float x)
{
    if (a <= 0.0f)
        return -1.0f;

    if (x <= 0.0f)
        return 0.0f;

    // The whole distribution lies below infinity; the formulas would meet inf - inf there.
    if (x == INFINITY)
        return std::isfinite (a) ? 1.0f : -1.0f;

    const double ad = a;
    const double xd = x;
    const double front = std::exp (ad * std::log (xd) - xd - specialLogGamma (ad));

    if (xd < ad + 1.0)
    {
        double ap = ad;
        double term = 1.0 / ad;
        double sum = term;

        for (int i = 0; i < 20000; ++i)
        {
            ap += 1.0;
            term *= xd / ap;
            sum += term;

            if (term < sum * 2.5e-10)
                return (float) (sum * front);
        }

        return -1.0f;
    }

    double b = xd + 1.0 - ad;
    double c = 1.0 / lentzTiny;
    double d = 1.0 / b;
    double h = d;

    for (int i = 1; i <= 2000; ++i)
    {
        const double an = i * (ad - i);
        b += 2.0;
        d = 1.0 / (an * d + b + lentzTiny);
        c = an / c + b + lentzTiny;
        h *= d * c;

        if (std::fabs (d * c - 1.0) < 1e-08)
            return (float) (1.0 - h * front);
    }

    return -1.0f;
}

float specialBetaI (float x, float a, float b)
{
    if (a <= 0.0f || b <= 0.0f)
        return -1.0f;

    if (x <= 0.0f)
        return 0.0f;

    // The continued fraction converges fast below the mean; above it the symmetric form
    // I_x (a, b) = 1 - I_(1-x) (b, a) is used.
    const double ad = a;
    const double bd = b;
    const double xd = x;
    const bool symmetric = (ad + bd + 2.0) * xd >= ad + 1.0;
    const double p = symmetric ? bd : ad;
    const double q = symmetric ? ad : bd;
    const double y = symmetric ? 1.0 - xd : xd;

    if (xd >= 1.0)
        return 1.0f;

    const double front = std::exp (std::log (y) * p + std::log (1.0 - y) * q + specialLogGamma (ad + bd) - specialLogGamma (p) - specialLogGamma (q));

    double d = 1.0 / (1.0 - (ad + bd) * y / (p + 1.0) + lentzTiny);
    double c = 1.0;
    double h = d;

    for (int m = 1; m <= 500; ++m)
    {
        const double even = m * (q - m) * y / ((p - 1.0 + 2.0 * m) * (p + 2.0 * m));
        d = 1.0 / (even * d + 1.0 + lentzTiny);
        c = even / c + 1.0 + lentzTiny;
        h *= d * c;

        const double odd = -(p + m) * (p + q + m) * y / ((p + 2.0 * m) * (p + 1.0 + 2.0 * m));
        d = 1.0 / (odd * d + 1.0 + lentzTiny);
        c = 1.0 + odd / c + lentzTiny;
        h *= d * c;

        if (std::fabs (d * c - 1.0) < 1e-08)
        {
            const double part = front * h / p;
            return (float) (symmetric ? 1.0 - part : part);
        }
    }

    return -1.0f;
}

double specialBesselJ0 (double x)
{
    if (std::isnan (x))
        return x;

    return besselSmallOrder (std::fabs (x), false);
}

double specialBesselJ1 (double x)
{
    if (std::isnan (x))
        return x;

    const double w = std::fabs (x);
    double y = besselSmallOrder (w, true);

    if (w < 8.5)
        y *= w;

    return x < 0.0 ? -y : y;
}

float specialBesselJn (float x, int n)
{
    if (n == 0)
        return (float) specialBesselJ0 (x);

    const int m = n < 0 ? -n : n;
    const double factor = (n < 0 && (m & 1) != 0) ? -1.0 : 1.0;
    const double xd = x;

    if (m == 1)
        return (float) (factor * specialBesselJ1 (xd));

    // Upward recurrence is stable while the order stays below the argument's magnitude; the
    // downward start orders are sized for |x| <= m, so a large negative x must go up as well.
    if (std::fabs (xd) > m)
    {
        double below = specialBesselJ0 (xd);
        double current = specialBesselJ1 (xd);

        for (int k = 1; k < m; ++k)
        {
            const double next = (2.0 * k / xd) * current - below;
            below = current;
            current = next;
        }

        return (float) (factor * current);
    }

    if (std::fabs (xd) < smallestNormal)
        return 0.0f;

    // Miller's downward recurrence from an arbitrary start, normalised by
    // J0 + 2 (J2 + J4 + ...) = 1.
    const int start = m < 30 ? besselStartOrders[m] : 2 * (m / 2 + (int) std::sqrt ((double) m)) + 12;
    double current = 1.0;
    double above = 0.0;
    double evenSum = 0.0;
    double captured = 0.0;

    for (int k = start; k > 0; --k)
    {
        const double next = (2.0 * k / xd) * current - above;
        above = current;
        current = next;

        if (k - 1 == m)
            captured = current;

        if (((k - 1) & 1) == 0)
            evenSum += current;

        if (std::fabs (current) > 1e50)
        {
            current *= 1e-50;
            above *= 1e-50;
            evenSum *= 1e-50;
            captured *= 1e-50;
        }
    }

    return (float) (factor * captured / (2.0 * evenSum - current));
}
