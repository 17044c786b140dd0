/*
 * Evaluates the numerator and denominator polynomials at a list of complex points and combines the
 * results point by point. The public functions build the points once, give evaluatedAt a fresh
 * copy for each polynomial because the Horner routines overwrite their input with values, and then
 * divide. Magnitude and phase need two evaluations; group delay needs four, adding a
 * derivative-like polynomial for each side. Complex arrays are interleaved real and imaginary
 * floats, 2n long. The analog functions scale the caller's frequency list in place, so a second
 * call on the same list needs the original values restored.
 */
#include "dsp_routines/FrequencyResponse.h"

#include "dsp_routines/CoefficientArrays.h"
#include "dsp_routines/ConversionRoutines.h"
#include "dsp_routines/PolynomialEvaluation.h"
#include "dsp_routines/RoutineConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
// Below this squared magnitude even the double reciprocal would leave the float range.
constexpr double smallestDoubleSquare = 8.636169584606055e-78;

struct Complex
{
    float re, im;
};

Complex pointAt (const float* z, int i)
{
    return { z[2 * i], z[2 * i + 1] };
}

// 1 / z; a squared magnitude below the smallest normal float is formed again in double so that
// tiny but non-zero values still invert. Exactly zero gives not-a-number.
Complex reciprocal (Complex z)
{
    const float squared = z.re * z.re + z.im * z.im;

    if (squared >= smallestNormal)
    {
        const float r = 1.0f / squared;
        return { z.re * r, -z.im * r };
    }

    // A magnitude of 1e-20 squares to 1e-40, which is subnormal in float and imprecise; in double
    // its reciprocal is 1e40, and multiplying by the component brings the result back to 1e20,
    // within float range.
    const double squaredWide = (double) z.re * z.re + (double) z.im * z.im;
    // Infinity times a zero component is not-a-number, which is how an exact zero shows up in the
    // caller's output.
    const double r = squaredWide > smallestDoubleSquare ? 1.0 / squaredWide : std::numeric_limits<double>::infinity();
    return { (float) (z.re * r), (float) (-z.im * r) };
}

Complex complexProduct (Complex a, Complex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// Group delay is the real part of a logarithmic derivative, so the imaginary part is dropped.
float realOfQuotient (Complex numerator, Complex denominator)
{
    return complexProduct (numerator, reciprocal (denominator)).re;
}

using ComplexArray = std::unique_ptr<float[]>;

ComplexArray newComplexArray (int n)
{
    // The count is widened before doubling so that 2n cannot overflow an int. The floats start
    // uninitialised; the callers fill the whole array.
    return ComplexArray (new float[2 * (size_t) n]);
}

// Points on the unit circle, z = exp (-j 2 pi f).
ComplexArray unitCirclePoints (const float* frequencies, int n)
{
    auto z = newComplexArray (n);

    for (int i = 0; i < n; ++i)
    {
        // The negative angle makes z stand for one sample of delay, so coefficient k belongs to a
        // delay of k samples. At f = 0.25 the point is (0, -1).
        const float w = frequencies[i] * twoPiFloat;
        z[2 * (size_t) i] = std::cos (w);
        z[2 * (size_t) i + 1] = -std::sin (w);
    }

    return z;
}

// Points on the imaginary axis, s = j 2 pi f; the caller's frequencies become angular.
ComplexArray imaginaryAxisPoints (float* frequencies, int n)
{
    auto s = newComplexArray (n);

    for (int i = 0; i < n; ++i)
    {
        // Writes the angular frequency back to the caller's list: an entry of 1 becomes about
        // 6.283.
        frequencies[i] *= twoPiFloat;
        s[2 * (size_t) i] = 0.0f;
        s[2 * (size_t) i + 1] = frequencies[i];
    }

    return s;
}

ComplexArray copyOfPoints (const ComplexArray& points, int n)
{
    auto copy = newComplexArray (n);
    std::copy (points.get(), points.get() + 2 * (size_t) n, copy.get());
    return copy;
}

// Runs an in-place evaluator on a copy, leaving the points intact for the next polynomial. The
// evaluator must replace all n points with values.
template <typename Evaluate>
ComplexArray evaluatedAt (const ComplexArray& points, int n, Evaluate evaluate)
{
    auto values = copyOfPoints (points, n);
    evaluate (values.get());
    return values;
}

// H = B / A at every point, then magnitude and phase unwrapped in frequency order.
void writeResponse (float* magnitude, float* phase, const float* a, const float* b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const Complex h = complexProduct (pointAt (b, i), reciprocal (pointAt (a, i)));
        // Squared in double: in float, gains beyond 1.8e19 (which the reciprocal above can
        // produce) would overflow and depths below 1e-19 would flush towards zero.
        magnitude[i] = (float) std::sqrt ((double) h.re * h.re + (double) h.im * h.im);
        // atan2 gives the phase within -pi to pi; the jumps this leaves between neighbouring
        // points are removed below.
        phase[i] = std::atan2 (h.im, h.re);
    }

    // Unwrapping compares neighbours, so the frequency list should be in order and dense enough
    // that the true phase moves by less than pi between entries. A single point keeps its atan2
    // value.
    if (n >= 2)
        phaseUnwrap (phase, n);
}

template <typename Coefficient>
std::unique_ptr<Coefficient[]> copyOfCoefficients (const Coefficient* c, int degree)
{
    // Needs a degree of zero or more, since the array size comes from it; the group delay
    // functions clamp the degree first.
    std::unique_ptr<Coefficient[]> copy (new Coefficient[(size_t) degree + 1]);
    std::copy (c, c + degree + 1, copy.get());
    return copy;
}

// k c[k]: the polynomial z P'(z), whose ratio to P gives the digital group delay.
std::unique_ptr<double[]> rampedCoefficients (const double* c, int degree)
{
    auto ramped = copyOfCoefficients (c, degree);

    // Coefficients 1, 2, 3 become 0, 2, 6: a term delayed by k samples is weighted by k.
    for (int k = 0; k <= degree; ++k)
        ramped[(size_t) k] *= (double) k;

    return ramped;
}

std::unique_ptr<float[]> derivativeCoefficients (const float* c, int degree)
{
    auto derivative = copyOfCoefficients (c, degree);
    coeffsDerivativeFloat (derivative.get(), degree);
    return derivative;
}
} // namespace

void freqResponseDigital (float* magnitude, float* phase, const float* frequencies, int n, const double* denominator, int denominatorDegree, const double* numerator, int numeratorDegree)
{
    if (n < 1)
        return;

    const auto points = unitCirclePoints (frequencies, n);
    const auto a = evaluatedAt (points, n, [&] (float* z)
                                { hornerEvalComplexDouble (z, n, denominator, denominatorDegree); });
    const auto b = evaluatedAt (points, n, [&] (float* z)
                                { hornerEvalComplexDouble (z, n, numerator, numeratorDegree); });
    writeResponse (magnitude, phase, a.get(), b.get(), n);
}

void freqResponseAnalog (float* magnitude, float* phase, float* frequencies, int n, const float* denominator, int denominatorDegree, const float* numerator, int numeratorDegree)
{
    if (n < 1)
        return;

    const auto points = imaginaryAxisPoints (frequencies, n);
    const auto a = evaluatedAt (points, n, [&] (float* s)
                                { hornerEvalComplexFloat (s, n, denominator, denominatorDegree); });
    const auto b = evaluatedAt (points, n, [&] (float* s)
                                { hornerEvalComplexFloat (s, n, numerator, numeratorDegree); });
    writeResponse (magnitude, phase, a.get(), b.get(), n);
}

void groupDelayDigital (float* delay, const float* frequencies, int n, const double* denominator, int denominatorDegree, const double* numerator, int numeratorDegree)
{
    if (n < 1)
        return;

    // A negative degree means a constant, so it is raised to zero before it sizes the coefficient
    // copies.
    denominatorDegree = std::max (denominatorDegree, 0);
    numeratorDegree = std::max (numeratorDegree, 0);
    const auto rampedA = rampedCoefficients (denominator, denominatorDegree);
    const auto rampedB = rampedCoefficients (numerator, numeratorDegree);

    const auto points = unitCirclePoints (frequencies, n);
    const auto evaluate = [&] (const double* c, int degree)
    { return evaluatedAt (points, n, [&] (float* z)
                          { hornerEvalComplexDouble (z, n, c, degree); }); };
    const auto a = evaluate (denominator, denominatorDegree);
    const auto b = evaluate (numerator, numeratorDegree);
    const auto ar = evaluate (rampedA.get(), denominatorDegree);
    const auto br = evaluate (rampedB.get(), numeratorDegree);

    // Delay is Re(zB'/B) - Re(zA'/A). With B = z^3 and A = 1 the first ratio is 3 and the second
    // 0, giving three samples. B is a divisor here too, so a numerator of exactly zero at a point
    // also gives not-a-number.
    for (int i = 0; i < n; ++i)
        delay[i] = realOfQuotient (pointAt (br.get(), i), pointAt (b.get(), i)) - realOfQuotient (pointAt (ar.get(), i), pointAt (a.get(), i));
}

void groupDelayAnalog (float* delay, float* frequencies, int n, const float* denominator, int denominatorDegree, const float* numerator, int numeratorDegree)
{
    if (n < 1)
        return;

    denominatorDegree = std::max (denominatorDegree, 0);
    numeratorDegree = std::max (numeratorDegree, 0);
    const auto derivativeA = derivativeCoefficients (denominator, denominatorDegree);
    const auto derivativeB = derivativeCoefficients (numerator, numeratorDegree);

    const auto points = imaginaryAxisPoints (frequencies, n);
    const auto evaluate = [&] (const float* c, int degree)
    { return evaluatedAt (points, n, [&] (float* s)
                          { hornerEvalComplexFloat (s, n, c, degree); }); };
    const auto a = evaluate (denominator, denominatorDegree);
    const auto b = evaluate (numerator, numeratorDegree);
    // The derivatives are evaluated with the original degree, so the derivative routine has to
    // leave the top coefficient at zero.
    const auto da = evaluate (derivativeA.get(), denominatorDegree);
    const auto db = evaluate (derivativeB.get(), numeratorDegree);

    // The order is the reverse of the digital case because s moves along +j with frequency while z
    // turns by -j. For 1 / (1 + s) at zero frequency A' / A is 1 and B' / B is 0, giving a delay
    // of 1.
    for (int i = 0; i < n; ++i)
        delay[i] = realOfQuotient (pointAt (da.get(), i), pointAt (a.get(), i)) - realOfQuotient (pointAt (db.get(), i), pointAt (b.get(), i));
}
