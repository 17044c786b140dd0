#include "dsp_routines/WindowFunctions.h"

#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/WindowFunctionsBesselTables.h"

#include <cmath>
#include <limits>

namespace
{

// A polynomial in x = -cos theta, lowest power first; at most the five terms of the flat top.
struct CosinePolynomial
{
    double c[5];
    int terms;

    double operator() (double x) const
    {
        double value = c[terms - 1];
        for (int k = terms - 2; k >= 0; --k)
            value = value * x + c[k];
        return value;
    }
};

void fillCosineSum (float* w, int n, const CosinePolynomial& polynomial)
{
    if (n <= 0)
        return;

    if (n == 1)
    {
        w[0] = (float) polynomial (1.0);
        return;
    }

    const double step = twoPi / (double) (n - 1);
    const double cosStep = std::cos (step), sinStep = std::sin (step);
    double c = -1.0, s = 0.0;

    // Up to and including n/2: for even n the last pass rewrites the two middle values, which
    // keeps the array symmetric whatever the rotation's rounding.
    for (int i = 0; i <= n / 2; ++i)
    {
        const float value = (float) polynomial (c);
        w[i] = value;
        w[n - 1 - i] = value;

        const double nextC = c * cosStep - s * sinStep;
        s = s * cosStep + c * sinStep;
        c = nextC;
    }
}

template <int rows, int columns>
double evaluateRow (const double (&table)[rows][columns], int row, double z)
{
    double value = table[row][0];
    for (int k = 1; k < columns; ++k)
        value = value * z + table[row][k];
    return value;
}
} // namespace

void windowHann (float* w, int n) { fillCosineSum (w, n, { { 0.5, 0.5 }, 2 }); }

void windowHamming (float* w, int n) { fillCosineSum (w, n, { { 0.53836, 0.46164 }, 2 }); }

void windowBlackman (float* w, int n) { fillCosineSum (w, n, { { 0.34, 0.5, 0.16 }, 3 }); }

void windowBlackmanHarris3 (float* w, int n) { fillCosineSum (w, n, { { 0.34401, 0.49755, 0.15844 }, 3 }); }

void windowBlackmanHarris4 (float* w, int n) { fillCosineSum (w, n, { { 0.21747, 0.45325, 0.28256, 0.04672 }, 4 }); }

void windowFlatTop (float* w, int n) { fillCosineSum (w, n, { { -0.0555, 0.1651, 0.5005, 0.3344, 0.0555 }, 5 }); }

void windowCosine2 (float* w, int n, double a0, double a1) { fillCosineSum (w, n, { { a0, a1 }, 2 }); }

void windowCosine4 (float* w, int n, double a0, double a1, double a2, double a3)
{
    // cos 2 theta = 2x^2 - 1 and cos 3 theta = -(4x^3 - 3x) with x = -cos theta.
    fillCosineSum (w, n, { { a0 - a2, a1 - 3.0 * a3, 2.0 * a2, 4.0 * a3 }, 4 });
}

void windowTriangular (float* w, int n)
{
    if (n <= 0)
        return;

    if (n == 1)
    {
        w[0] = 1.0f;
        return;
    }

    const double step = 2.0 / (double) (n - 1);
    double value = 0.0;

    for (int i = 0; 2 * i <= n - 1; ++i)
    {
        w[i] = w[n - 1 - i] = (float) value;
        value += step;
    }
}

void windowSinc (float* w, int n, double width)
{
    if (n <= 0)
        return;

    if (n == 1)
    {
        w[0] = 1.0f;
        return;
    }

    const double step = twoPi * width / (double) (n - 1);
    const double cosStep = std::cos (step), sinStep = std::sin (step);
    double u = -pi * width;
    double c = std::cos (u), s = std::sin (u);

    for (int i = 0; i < n / 2; ++i)
    {
        // u = 0 only for width 0 here, where the limit of sin u / u is 1.
        w[i] = w[n - 1 - i] = u != 0.0 ? (float) (s / u) : 1.0f;

        const double nextC = c * cosStep - s * sinStep;
        s = s * cosStep + c * sinStep;
        c = nextC;
        u += step;
    }

    if (n % 2 != 0)
        w[n / 2] = 1.0f;
}

void windowGaussian (float* w, int n, double s)
{
    if (n <= 0)
        return;

    // From the middle outwards: e^(-2 d^2 / g) at distance d, each ratio e^(-4/g) times the last.
    const double g = ((double) n * s) * ((double) n * s);
    const double ratioGrowth = std::exp (-4.0 / g);
    const bool odd = n % 2 != 0;
    double value = odd ? 1.0 : std::exp (-0.5 / g);
    double ratio = odd ? std::exp (-2.0 / g) : ratioGrowth;
    int above = n / 2;
    int below = odd ? above : above - 1;

    w[above] = w[below] = (float) value;

    while (below > 0)
    {
        value *= ratio;
        ratio *= ratioGrowth;
        w[--below] = w[++above] = (float) value;
    }
}

void windowKaiser (float* w, int n, double beta)
{
    if (n <= 0)
        return;

    if (n == 1)
    {
        w[0] = 1.0f;
        return;
    }

    const double norm = 1.0 / mathBesselI0 (beta);
    const double step = 2.0 / (double) (n - 1);
    double t = 0.0;

    for (int i = 0; i <= n / 2; ++i)
    {
        w[i] = w[n - 1 - i] = (float) (mathBesselI0 (beta * std::sqrt ((2.0 - t) * t)) * norm);
        t += step;
    }
}

double mathBesselI0 (double x)
{
    using namespace window_functions_detail;

    const double a = std::fabs (x);

    if (a < 8.5)
    {
        const double t = x * x * 0.0625;
        return evaluateRow (besselI0TableA, (int) t, t);
    }

    if (a < 12.5)
    {
        const double whole = std::floor (a);
        return evaluateRow (besselI0TableB, (int) whole - 8, a - whole);
    }

    if (std::isnan (a))
        return a;

    if (std::isinf (a))
        return std::numeric_limits<double>::infinity();

    // e^a times the slowly varying rest of the asymptotic form; v <= 4.8 picks the row.
    const double v = 60.0 / a;
    return std::exp (a) * std::sqrt (v) * evaluateRow (besselI0TableC, (int) v, v);
}
