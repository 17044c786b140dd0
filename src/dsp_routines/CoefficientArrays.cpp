/*
 * Does polynomial arithmetic in place on coefficient arrays and converts between power and
 * Chebyshev series. One set of templates serves both precisions; the coeffs functions only pick
 * the type and, for addition and subtraction, the sign. Where input and output share an array, the
 * direction of the loop decides whether a coefficient is read before it is overwritten. The
 * Chebyshev conversions build their result in vectors instead and copy it back last. The fit
 * writes its coefficients first, then evaluates them with chebSeries to measure its own error.
 */
#include "dsp_routines/CoefficientArrays.h"

#include "dsp_routines/RoutineConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Above dstDegree the old contents of dst are never read, so that room may be uninitialised. With
// dst of degree 1 and src of degree 3, elements 0 and 1 are summed while 2 and 3 are assigned. A
// dstDegree of -1 means an empty dst and turns this into a signed copy.
template <typename T>
void add (T* dst, int dstDegree, const T* src, int srcDegree, T sign)
{
    for (int i = 0; i <= std::min (dstDegree, srcDegree); ++i)
        dst[i] += sign * src[i];

    for (int i = std::max (dstDegree + 1, 0); i <= srcDegree; ++i)
        dst[i] = sign * src[i];
}

template <typename T>
void scale (T* values, T x, int degree)
{
    for (int i = 0; i <= degree; ++i)
        values[i] *= x;
}

// For (1 + 2x)(3 + x), k = 2 gives 2 * 1 = 2, k = 1 gives 1 * 1 + 2 * 3 = 7 and k = 0 gives 3. A
// negative degree on either side leaves dst untouched.
template <typename T>
void multiply (T* dst, int dstDegree, const T* src, int srcDegree)
{
    if (dstDegree < 0 || srcDegree < 0)
        return;

    std::fill (dst + dstDegree + 1, dst + dstDegree + srcDegree + 1, (T) 0);

    // From the top down, each result coefficient reads only coefficients below or at its own
    // position, which are still the input's.
    for (int k = dstDegree + srcDegree; k >= 0; --k)
    {
        T sum = 0;

        for (int j = std::max (0, k - srcDegree); j <= std::min (k, dstDegree); ++j)
            sum += dst[j] * src[k - j];

        dst[k] = sum;
    }
}

template <typename T>
void scaleArgument (T* values, T s, int degree)
{
    T power = 1;

    // Starts at 1 because s^0 leaves the constant alone; with s = 2, (1, 1, 1) becomes (1, 2, 4).
    for (int i = 1; i <= degree; ++i)
    {
        power *= s;
        values[i] *= power;
    }
}

// Horner's scheme in a separate buffer: r starts as the leading coefficient, then is multiplied by
// q and given the next lower coefficient of p, down to p[0]. For p = x^2 and q = 1 + x it runs 1,
// 1 + x, 1 + 2x + x^2. p is written only at the end, so q may be p itself; with a constant q only
// p[0] changes.
template <typename T>
void compose (T* p, int degreeP, const T* q, int degreeQ)
{
    if (degreeP < 0 || degreeQ < 0)
        return;

    std::vector<T> r ((size_t) degreeP * (size_t) degreeQ + 1, (T) 0);
    r[0] = p[degreeP];
    int degree = 0;

    for (int i = degreeP - 1; i >= 0; --i)
    {
        multiply (r.data(), degree, q, degreeQ);
        degree += degreeQ;
        r[0] += p[i];
    }

    std::copy (r.begin(), r.end(), p);
}

template <typename T>
void reverse (T* values, int degree)
{
    // The upper limit keeps degree + 1 below from overflowing an int.
    if (degree < 1 || degree > 2147483646)
        return;

    for (int j = 0; j < (degree + 1) / 2; ++j)
        std::swap (values[j], values[degree - j]);
}

template <typename T>
int derivative (T* values, int degree)
{
    if (degree < 0)
        return degree;

    // Ascending order reads values[i + 1] before it is replaced: (5, 3, 2) becomes (3, 4, 0).
    for (int i = 0; i < degree; ++i)
        values[i] = (T) (i + 1) * values[i + 1];

    values[degree] = 0;
    return degree;
}

template <typename T>
void integral (T* values, int n)
{
    if (n <= 0)
        return;

    // Descending order, so values[i - 1] is still the input's: with n = 2, (3, 4) becomes (0, 3,
    // 2).
    for (int i = n; i >= 1; --i)
        values[i] = values[i - 1] / (T) i;

    values[0] = 0;
}

// (T_(i-1), T_i) in coefficient form become (T_i, T_(i+1)): T1 = x, T(i+1) = 2x T(i) - T(i-1).
// The arrays have room for the highest degree asked for.
void advanceChebyshev (std::vector<double>& previous, std::vector<double>& current, int i)
{
    const size_t size = current.size();
    std::vector<double> next (size, 0.0);

    // The step from i = 0 has neither the factor 2 nor the subtraction. For i = 1, (1, 0, 0) and
    // (0, 1, 0) give (-1, 0, 2), which is 2x^2 - 1.
    for (size_t k = 0; k < size && k <= (size_t) i + 1; ++k)
        next[k] = (k > 0 ? (i == 0 ? 1.0 : 2.0) * current[k - 1] : 0.0) - (i == 0 ? 0.0 : previous[k]);

    previous.swap (current);
    current.swap (next);
}

// Clenshaw's recurrence in double; the library's evaluator takes float points, too coarse for
// the grid of the fit's error.
double chebSeries (const double* c, int order, double y)
{
    double b1 = 0.0, b2 = 0.0;

    for (int k = order; k >= 1; --k)
    {
        const double b = 2.0 * y * b1 - b2 + c[k];
        b2 = b1;
        b1 = b;
    }

    return y * b1 - b2 + c[0];
}
} // namespace

void coeffsAddFloat (float* dst, int dstDegree, const float* src, int srcDegree) { add (dst, dstDegree, src, srcDegree, 1.0f); }
void coeffsAdd (double* dst, int dstDegree, const double* src, int srcDegree) { add (dst, dstDegree, src, srcDegree, 1.0); }
void coeffsSubtractFloat (float* dst, int dstDegree, const float* src, int srcDegree) { add (dst, dstDegree, src, srcDegree, -1.0f); }
void coeffsSubtract (double* dst, int dstDegree, const double* src, int srcDegree) { add (dst, dstDegree, src, srcDegree, -1.0); }
void coeffsScaleFloat (float* values, float x, int degree) { scale (values, x, degree); }
void coeffsScale (double* values, double x, int degree) { scale (values, x, degree); }
void coeffsMultiplyFloat (float* dst, int dstDegree, const float* src, int srcDegree) { multiply (dst, dstDegree, src, srcDegree); }
void coeffsMultiply (double* dst, int dstDegree, const double* src, int srcDegree) { multiply (dst, dstDegree, src, srcDegree); }
void coeffsScaleArgumentFloat (float* values, float s, int degree) { scaleArgument (values, s, degree); }
void coeffsScaleArgument (double* values, double s, int degree) { scaleArgument (values, s, degree); }
void coeffsComposeFloat (float* p, int degreeP, const float* q, int degreeQ) { compose (p, degreeP, q, degreeQ); }
void coeffsCompose (double* p, int degreeP, const double* q, int degreeQ) { compose (p, degreeP, q, degreeQ); }
void coeffsReverseFloat (float* values, int degree) { reverse (values, degree); }
void coeffsReverse (double* values, int degree) { reverse (values, degree); }
int coeffsDerivativeFloat (float* values, int degree) { return derivative (values, degree); }
int coeffsDerivative (double* values, int degree) { return derivative (values, degree); }
void coeffsIntegralFloat (float* values, int n) { integral (values, n); }
void coeffsIntegral (double* values, int n) { integral (values, n); }

void chebToPower (double* c, int n)
{
    if (n < 0)
        return;

    std::vector<double> result ((size_t) n + 1, 0.0), previous ((size_t) n + 1, 0.0), current ((size_t) n + 1, 0.0);
    current[0] = 1.0;

    for (int i = 0; i <= n; ++i)
    {
        for (int k = 0; k <= i; ++k)
            result[(size_t) k] += c[i] * current[(size_t) k];

        // Skipped after the last term, since the arrays end at degree n.
        if (i < n)
            advanceChebyshev (previous, current, i);
    }

    std::copy (result.begin(), result.end(), c);
}

void chebBasisT (double* p, int n)
{
    if (n < 0)
        return;

    std::vector<double> previous ((size_t) n + 1, 0.0), current ((size_t) n + 1, 0.0);
    current[0] = 1.0;

    for (int i = 0; i < n; ++i)
        advanceChebyshev (previous, current, i);

    std::copy (current.begin(), current.end(), p);
}

double chebFromPower (double* c, int n)
{
    if (n < 0)
        return 0.0;

    std::vector<double> result ((size_t) n + 1, 0.0);

    // x^i = 2^(1-i) sum_k C(i, k) T_(i-2k), with the T0 term halved: accumulate it doubled and
    // halve the constant once at the end.
    for (int i = 0; i <= n; ++i)
    {
        // For x^2 the weight is 0.5: T2 receives 0.5 and T0 receives 0.5 * 2 = 1, halved at the
        // end, so x^2 = 0.5 + 0.5 T2.
        const double weight = c[i] * std::ldexp (1.0, 1 - i);
        double binomial = 1.0;

        for (int k = 0; 2 * k <= i; ++k)
        {
            result[(size_t) (i - 2 * k)] += weight * binomial;
            // C(i, k + 1) from C(i, k); multiplying before dividing keeps the quotient a whole
            // number.
            binomial = binomial * (i - k) / (k + 1);
        }
    }

    for (int i = 1; i <= n; ++i)
        c[i] = result[(size_t) i];

    c[0] = result[0] * 0.5;
    return c[0];
}

// Takes the discrete cosine sums of the samples read at n Chebyshev nodes. These sums are
// orthogonal only for order below n. Samples (0, 1) are read at positions 0.854 and 0.146 and give
// c = (0.5, 0.5), a series that meets both samples.
float chebFitSamples (double* c, int order, const float* data, int n)
{
    if (n < 1 || order < 0)
        return std::numeric_limits<float>::quiet_NaN();

    std::vector<double> nodes ((size_t) n);

    for (int k = 0; k < n; ++k)
    {
        const double position = (std::cos ((k + 0.5) * pi / n) * 0.5 + 0.5) * (n - 1);
        const int i = std::clamp ((int) std::floor (position), 0, n - 1);
        // The last sample serves as its own neighbour, so data[n] is never read.
        const double next = i + 1 < n ? data[i + 1] : data[i];
        nodes[(size_t) k] = data[i] + (position - i) * (next - data[i]);
    }

    for (int j = 0; j <= order; ++j)
    {
        double sum = 0.0;

        for (int k = 0; k < n; ++k)
            sum += std::cos (j * (k + 0.5) * pi / n) * nodes[(size_t) k];

        c[j] = 2.0 / n * sum;
    }

    // The factor 2 / n suits the terms from T1 up; the constant needs 1 / n to stand at full
    // weight.
    c[0] *= 0.5;

    double worst = 0.0, largest = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const double y = 2.0 * i / (n - 1) - 1.0;
        worst = std::max (worst, std::fabs (chebSeries (c, order, y) - data[i]));
        largest = std::max (largest, (double) std::fabs (data[i]));
    }

    return (float) (worst / largest);
}
