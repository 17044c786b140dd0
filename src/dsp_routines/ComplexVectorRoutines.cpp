/*
 * Works on interleaved complex arrays one element at a time, or hands the array to the real vector
 * routines as 2n floats where real and imaginary parts need no mixing. Products and reciprocals
 * load the components into locals first, because each output part depends on both input parts.
 * Magnitude, gating and magnitude setting share one squared-magnitude helper, and the mean square
 * feeds the root mean square. No state passes between calls.
 */
#include "dsp_routines/ComplexVectorRoutines.h"

#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/VectorRoutines.h"

#include <cmath>
#include <limits>

namespace
{

float squaredMagnitude (const float* z, int k)
{
    return z[2 * k] * z[2 * k] + z[2 * k + 1] * z[2 * k + 1];
}
} // namespace

void complexConjugate (float* z, int n)
{
    for (int k = 0; k < n; ++k)
        z[2 * k + 1] = -z[2 * k + 1];
}

void complexFill (float* z, ComplexFloat c, int n)
{
    for (int k = 0; k < n; ++k)
    {
        z[2 * k] = c.re;
        z[2 * k + 1] = c.im;
    }
}

void complexCopy (float* z, const float* b, int n)
{
    // Tested before doubling, so a large negative count cannot overflow 2 * n; the other routines
    // that forward to the real versions do the same.
    if (n > 0)
        vectorCopy (z, b, 2 * n);
}

void complexSwap (float* z, float* b, int n)
{
    if (n > 0)
        vectorSwap (z, b, 2 * n);
}

void complexAddScalar (float* z, ComplexFloat c, int n)
{
    for (int k = 0; k < n; ++k)
    {
        z[2 * k] += c.re;
        z[2 * k + 1] += c.im;
    }
}

void complexSubtractScalar (float* z, ComplexFloat c, int n)
{
    for (int k = 0; k < n; ++k)
    {
        z[2 * k] -= c.re;
        z[2 * k + 1] -= c.im;
    }
}

void complexMultiplyScalar (float* z, ComplexFloat c, int n)
{
    for (int k = 0; k < n; ++k)
    {
        // Both parts are saved because the imaginary result still needs the old real part: (1 +
        // 2i)(3 + 4i) gives 3 - 8 = -5 and 6 + 4 = 10.
        const float re = z[2 * k];
        const float im = z[2 * k + 1];
        z[2 * k] = re * c.re - im * c.im;
        z[2 * k + 1] = im * c.re + re * c.im;
    }
}

void complexAdd (float* z, const float* b, int n)
{
    if (n > 0)
        vectorAdd (z, b, 2 * n);
}

void complexSubtract (float* z, const float* b, int n)
{
    if (n > 0)
        vectorSubtract (z, b, 2 * n);
}

void complexMultiply (float* z, const float* b, int n)
{
    for (int k = 0; k < n; ++k)
    {
        // With all four parts loaded before the first write, b may be z itself, which squares each
        // element.
        const float re = z[2 * k];
        const float im = z[2 * k + 1];
        const float bRe = b[2 * k];
        const float bIm = b[2 * k + 1];
        z[2 * k] = bRe * re - bIm * im;
        z[2 * k + 1] = im * bRe + re * bIm;
    }
}

void complexMultiplyAdd (float* z, const float* b, ComplexFloat c, int n)
{
    for (int k = 0; k < n; ++k)
    {
        // Loading b first also allows b to be z, giving z[k] * (1 + c).
        const float bRe = b[2 * k];
        const float bIm = b[2 * k + 1];
        z[2 * k] += bRe * c.re - bIm * c.im;
        z[2 * k + 1] += bRe * c.im + bIm * c.re;
    }
}

void complexReciprocal (float* z, int n)
{
    for (int k = 0; k < n; ++k)
    {
        const float re = z[2 * k];
        const float im = z[2 * k + 1];
        const float m = re * re + im * im;

        // For (3, 4), m is 25 and the result (0.12, -0.16). The comparison is false for
        // not-a-number, which therefore takes the path below.
        if (m >= smallestNormal)
        {
            const float s = 1.0f / m;
            z[2 * k] = re * s;
            z[2 * k + 1] = -im * s;
            continue;
        }

        // The float square underflowed (or is zero or not-a-number): double precision holds
        // squares down to 2^-1074, so a tiny value still gets its correctly scaled reciprocal.
        const double md = (double) re * re + (double) im * im;
        // At a magnitude of 2^-128 or less the reciprocal's magnitude reaches 2^128, past the
        // largest float, so s becomes infinity. A component that is exactly zero then gives 0 *
        // infinity, which is not-a-number.
        const double s = md > 0x1p-256 ? 1.0 / md : std::numeric_limits<double>::infinity();
        z[2 * k] = (float) ((double) re * s);
        z[2 * k + 1] = (float) (-(double) im * s);
    }
}

void complexMagnitude (float* out, const float* z, int n)
{
    // Writing out[k] touches nothing that a later element reads, as those start at 2k + 2, so out
    // may be z; this holds for the other routines that reduce an element to one float.
    for (int k = 0; k < n; ++k)
        out[k] = std::sqrt (squaredMagnitude (z, k));
}

void complexMagnitudeSquared (float* out, const float* z, int n)
{
    for (int k = 0; k < n; ++k)
        out[k] = squaredMagnitude (z, k);
}

void complexPhase (float* out, const float* z, int n)
{
    for (int k = 0; k < n; ++k)
        out[k] = std::atan2 (z[2 * k + 1], z[2 * k]);
}

void complexRealPart (float* out, const float* z, int n)
{
    for (int k = 0; k < n; ++k)
        out[k] = z[2 * k];
}

void complexImagPart (float* out, const float* z, int n)
{
    for (int k = 0; k < n; ++k)
        out[k] = z[2 * k + 1];
}

void complexInterleave (float* z, const float* re, const float* im, int n)
{
    // With re at the start of z and n = 4, the first step writes floats 6 and 7 while floats 0 to
    // 2 are still to be read. An im array in the upper half of z would not survive, since float 2n
    // - 2 is overwritten before it is read.
    for (int k = n - 1; k >= 0; --k)
    {
        const float realPart = re != nullptr ? re[k] : 0.0f;
        const float imagPart = im != nullptr ? im[k] : 0.0f;
        z[2 * k] = realPart;
        z[2 * k + 1] = imagPart;
    }
}

void complexFromPolar (float* z, const float* mag, const float* phase, int n)
{
    for (int k = 0; k < n; ++k)
    {
        const float m = mag[k];
        const float p = phase[k];
        z[2 * k] = m * std::cos (p);
        z[2 * k + 1] = m * std::sin (p);
    }
}

void complexSetMagnitude (float* z, const float* mag, int n)
{
    for (int k = 0; k < n; ++k)
    {
        const float m = squaredMagnitude (z, k);
        // The floor under m avoids a division by zero, so a zero element meets a finite factor for
        // ordinary magnitudes and stays zero. For (3, 4) and mag 10 the factor is 2 and the result
        // (6, 8).
        const float factor = mag[k] / std::sqrt (m > smallestNormal ? m : smallestNormal);
        z[2 * k] *= factor;
        z[2 * k + 1] *= factor;
    }
}

void complexGate (float* z, float limit, float value, int n)
{
    const float limitSquared = limit * limit;

    for (int k = 0; k < n; ++k)
    {
        // Equality counts as gated: limit 5 replaces (3, 4), and limit 0 still replaces exact
        // zeros. Squaring makes the sign of the limit irrelevant, and elements that are
        // not-a-number fail the test and stay.
        if (squaredMagnitude (z, k) <= limitSquared)
        {
            z[2 * k] = value;
            z[2 * k + 1] = 0.0f;
        }
    }
}

ComplexFloat complexSum (const float* z, int n)
{
    double re = 0.0, im = 0.0;

    for (int k = 0; k < n; ++k)
    {
        re += z[2 * k];
        im += z[2 * k + 1];
    }

    return { (float) re, (float) im };
}

ComplexFloat complexInnerProduct (const float* z, const float* b, int n)
{
    double re = 0.0, im = 0.0;

    for (int k = 0; k < n; ++k)
    {
        const double zRe = z[2 * k], zIm = z[2 * k + 1];
        const double bRe = b[2 * k], bIm = b[2 * k + 1];
        // Conjugating b flips the sign of bIm: (1, 2) with (3, 4) gives 3 + 8 = 11 and 6 - 4 = 2.
        // With b equal to z the imaginary terms cancel.
        re += zRe * bRe + zIm * bIm;
        im += zIm * bRe - zRe * bIm;
    }

    return { (float) re, (float) im };
}

float complexEnergy (const float* z, int n)
{
    return n > 0 ? vectorEnergy (z, 2 * n) : 0.0f;
}

float complexNorm (const float* z, int n)
{
    return n > 0 ? vectorNorm (z, 2 * n) : 0.0f;
}

float complexMeanSquare (const float* z, int n)
{
    if (n <= 0)
        return std::numeric_limits<float>::quiet_NaN();

    // Divides by the number of complex values, not of floats: an energy of 50 over two elements
    // gives 25.
    return vectorEnergy (z, 2 * n) / (float) n;
}

float complexRms (const float* z, int n)
{
    return std::sqrt (complexMeanSquare (z, n));
}

float complexNormalise (float* z, int n)
{
    // An empty array reports 1, the factor that changes nothing.
    return n > 0 ? vectorNormalise (z, 2 * n) : 1.0f;
}
