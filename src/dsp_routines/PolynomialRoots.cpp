/*
 * Finds the roots of real polynomials and, the other way round, multiplies roots back into
 * coefficients. The four solving entry points all end in one template, which works on a shrinking
 * window a[lo..top] of the coefficient array: each root found is divided out there, so the next
 * search runs on a smaller polynomial. The in-place pair therefore destroys its input, and the
 * other two solve on a heap copy. Restarts draw from the C library's shared rand state, so results
 * can depend on earlier calls to it.
 */
#include "dsp_routines/PolynomialRoots.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
template <typename T>
struct LaguerreSettings;

template <>
struct LaguerreSettings<float>
{
    // Start of the relative step used by the convergence test. It grows by a factor of about
    // sqrt(2) per iteration, so 20 steps loosen it about 1024 times, to roughly 1.2e-4.
    static constexpr float startEps = 1.1920929e-07f;
    static constexpr int perRootLimit = 20;
};

template <>
struct LaguerreSettings<double>
{
    static constexpr double startEps = 5.960464477539062e-14;
    static constexpr int perRootLimit = 40;
};

// A restart point in [-1, 1]. rand is masked to 15 bits: glibc's rand gives 31, which would
// throw the start point far outside the roots' bound.
template <typename T>
T restartPoint()
{
    // A masked value of 0 maps to -1 and 32767 maps to 1.
    return (T) 2 * (T) (std::rand() & 0x7FFF) / (T) 32767 - (T) 1;
}

// Principal square root, written out so both precisions follow the same steps.
template <typename T>
std::complex<T> principalRoot (std::complex<T> z)
{
    // The magnitude is at least |Re z|, so neither radicand is negative beyond rounding. For 3 +
    // 4i the magnitude is 5, giving sqrt(4) = 2 and sqrt(1) = 1, hence 2 + i; 3 - 4i gives 2 - i.
    const T magnitude = std::abs (z);
    const T re = std::sqrt ((magnitude + z.real()) / 2);
    const T im = std::sqrt ((magnitude - z.real()) / 2);
    return { re, std::signbit (z.imag()) ? -im : im };
}

template <typename T>
int laguerre (T* a, T* roots, int degree)
{
    using Complex = std::complex<T>;
    using Settings = LaguerreSettings<T>;

    int top = degree;

    while (top >= 1 && a[top] == 0)
        --top;

    // Constants, the zero polynomial and negative degrees have no roots to report.
    if (top < 1)
        return std::max (top, 0);

    const int result = top;
    // The budget is shared by all roots, so an easy root leaves more steps for a hard one.
    const int budget = Settings::perRootLimit * result;
    int spent = 0;
    int written = 0;
    int lo = 0;

    const auto write = [&] (T re, T im)
    {
        roots[2 * written] = re;
        roots[2 * written + 1] = im;
        ++written;
    };

    // Each zero low coefficient is a factor x; raising lo divides it out without moving data.
    while (lo < top && a[lo] == 0)
    {
        write (0, 0);
        ++lo;
    }

    const auto evaluate = [&] (Complex z, Complex& p, Complex& dp, Complex& halfD2)
    {
        p = a[top];
        dp = 0;
        halfD2 = 0;

        // One Horner pass yields p, p' and p''/2. The order matters: each line needs the previous
        // value of the one below it.
        for (int k = top - 1; k >= lo; --k)
        {
            halfD2 = halfD2 * z + dp;
            dp = dp * z + p;
            p = p * z + a[k];
        }
    };

    while (top - lo >= 3)
    {
        const int m = top - lo;
        // The root magnitudes multiply to |a[lo] / a[top]|, so at least one root lies within this
        // bound, though others may lie outside it.
        const T bound = 1 + std::fabs (a[lo]) / std::fabs (a[top]);
        Complex z = 0;
        T eps = Settings::startEps;
        int perRoot = 0;

        for (;;)
        {
            Complex p, dp, halfD2;
            evaluate (z, p, dp, halfD2);

            // Converged once p is no larger than its change across a step of eps in Re z.
            Complex nudged = a[top];
            const Complex zNudged { (1 + eps) * z.real(), z.imag() };

            for (int k = top - 1; k >= lo; --k)
                nudged = nudged * zNudged + a[k];

            if (std::norm (p) <= std::norm (nudged - p))
                break;

            // Tested after convergence, so a root reached on the last allowed step still counts.
            if (spent >= budget)
                return -1;

            const auto restart = [&]
            {
                z = Complex (restartPoint<T>(), 0);
                eps = Settings::startEps;
                perRoot = 0;
            };

            if (perRoot >= Settings::perRootLimit)
            {
                restart();
                continue;
            }

            const T n = (T) m;
            const Complex d2 = halfD2 * (T) 2;
            // Laguerre's step is n p / (p' ± sqrt((n-1)((n-1) p'^2 - n p p''))). A negative
            // radicand gives an imaginary root, which is how a real start point reaches complex
            // roots.
            Complex s = principalRoot<T> ((n - 1) * ((n - 1) * dp * dp - n * p * d2));

            // Taking the sign that points the same way as p' avoids cancellation in the
            // denominator.
            if ((dp * std::conj (s)).real() < 0)
                s = -s;

            const Complex d = dp + s;

            // For x^3 - 1 at z = 0 both derivatives vanish, so there is no direction to step in
            // and a new start point is needed.
            if (std::norm (d) == 0)
            {
                restart();
                continue;
            }

            z -= n * p / d;
            eps *= (T) 1.4142135;

            if (std::norm (z) > 4 * bound * bound)
            {
                restart();
                continue;
            }

            ++perRoot;
            ++spent;
        }

        const T re = z.real();
        const T im = z.imag();

        // A tiny imaginary part counts as rounding noise, and the root is stored as real.
        if (im * im <= eps * std::sqrt (eps) * re * re)
        {
            write (re, 0);

            // Synthetic division leaves the quotient in a[lo+1..top] and the remainder in a[lo],
            // which is then dropped. Dividing -6, 11, -6, 1 by the root 1 leaves 6, -5, 1.
            for (int k = top - 1; k >= lo; --k)
                a[k] += re * a[k + 1];

            lo += 1;
        }
        else
        {
            write (re, im);
            write (re, -im);
            const T twiceRe = 2 * re;
            const T magnitude2 = re * re + im * im;
            // Divides by x^2 - 2 re x + |z|^2, removing both conjugates in real arithmetic; the
            // two lowest slots hold the remainder.
            a[top - 1] += twiceRe * a[top];

            for (int k = top - 2; k >= lo; --k)
                a[k] += twiceRe * a[k + 1] - magnitude2 * a[k + 2];

            lo += 2;
        }
    }

    if (top - lo == 1)
    {
        write (-a[lo] / a[top], 0);
    }
    else if (top - lo == 2)
    {
        const T a2 = a[top], a1 = a[top - 1], a0 = a[lo];
        const T disc = a1 * a1 - 4 * a2 * a0;
        // For x^2 - 5x + 6 the discriminant is 1 and scale is -0.5, so the roots come out as 3,
        // then 2.
        const T scale = (T) -0.5 / a2;

        if (disc >= 0)
        {
            write ((a1 - std::sqrt (disc)) * scale, 0);
            write ((a1 + std::sqrt (disc)) * scale, 0);
        }
        else
        {
            write (a1 * scale, scale * std::sqrt (-disc));
            write (a1 * scale, -(scale * std::sqrt (-disc)));
        }
    }

    return result;
}
} // namespace

int rootsLaguerreFloat (float* coeffs, float* roots, int degree)
{
    return laguerre (coeffs, roots, degree);
}

int rootsLaguerre (double* coeffs, double* roots, int degree)
{
    return laguerre (coeffs, roots, degree);
}

int rootsFindFloat (const float* coeffs, float* roots, int degree)
{
    if (degree < 0)
        return 0;

    std::vector<float> copy (coeffs, coeffs + degree + 1);
    return rootsLaguerreFloat (copy.data(), roots, degree);
}

int rootsFindDoubleToFloat (const double* coeffs, float* roots, int degree)
{
    if (degree < 1)
        return 0;

    std::vector<double> copy (coeffs, coeffs + degree + 1);
    // Prefilled so that pairs the solver never writes can be told apart from real results.
    std::vector<double> found (2 * (size_t) degree, std::numeric_limits<double>::quiet_NaN());
    const int result = rootsLaguerre (copy.data(), found.data(), degree);

    for (size_t i = 0; i < found.size(); ++i)
        roots[i] = (float) found[i];

    return result < 0 ? -1 : 2 * degree;
}

void rootsExpand (double* re, double* im, const float* roots, int count)
{
    if (count < 0)
        return;

    re[0] = 1.0;
    im[0] = 0.0;

    for (int r = 0; r < count; ++r)
    {
        const double zr = roots[2 * r];
        const double zi = roots[2 * r + 1];

        // Multiply by (x - z): shift up one power, then subtract z times the old coefficients,
        // lowest first so each step reads a coefficient not yet changed.
        for (int k = r; k >= 0; --k)
        {
            re[k + 1] = re[k];
            im[k + 1] = im[k];
        }

        // The old coefficient k now sits in slot k + 1. With -1, 1 (root 1) and a new root 2, the
        // shift gives 0, -1, 1 and the loop turns it into 2, -3, 1.
        re[0] = 0.0;
        im[0] = 0.0;

        for (int k = 0; k <= r; ++k)
        {
            const double nr = re[k + 1], ni = im[k + 1];
            re[k] -= zr * nr - zi * ni;
            im[k] -= zr * ni + zi * nr;
        }
    }
}
