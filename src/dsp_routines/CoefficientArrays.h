#pragma once

// Arithmetic on polynomials held as coefficient arrays (element i multiplies x^i) and
// conversions between power series and Chebyshev series (element i multiplies T_i, the constant
// at full weight). Everything works in place; the caller provides room for the result degree.
// Composition, the Chebyshev conversions and the fit take heap storage per call.

/** dst[i] += src[i] up to the smaller degree; above dstDegree dst takes src's coefficients. */
void coeffsAddFloat (float* dst, int dstDegree, const float* src, int srcDegree);
void coeffsAdd (double* dst, int dstDegree, const double* src, int srcDegree);
/** dst[i] -= src[i]; above dstDegree dst takes -src. */
void coeffsSubtractFloat (float* dst, int dstDegree, const float* src, int srcDegree);
void coeffsSubtract (double* dst, int dstDegree, const double* src, int srcDegree);
void coeffsScaleFloat (float* values, float x, int degree);
void coeffsScale (double* values, double x, int degree);
/** dst becomes dst * src, of degree dstDegree + srcDegree. */
void coeffsMultiplyFloat (float* dst, int dstDegree, const float* src, int srcDegree);
void coeffsMultiply (double* dst, int dstDegree, const double* src, int srcDegree);
/** values[i] *= s^i: the polynomial of s x. */
void coeffsScaleArgumentFloat (float* values, float s, int degree);
void coeffsScaleArgument (double* values, double s, int degree);
/** p becomes p (q (x)), of degree degreeP * degreeQ. */
void coeffsComposeFloat (float* p, int degreeP, const float* q, int degreeQ);
void coeffsCompose (double* p, int degreeP, const double* q, int degreeQ);
/** Reverses values[0..degree]; nothing for a degree below 1. */
void coeffsReverseFloat (float* values, int degree);
void coeffsReverse (double* values, int degree);
/** Derivative in place; values[degree] becomes 0. Returns degree. */
int coeffsDerivativeFloat (float* values, int degree);
int coeffsDerivative (double* values, int degree);
/** Antiderivative with zero constant of the n coefficients (degree n - 1); writes n + 1. */
void coeffsIntegralFloat (float* values, int n);
void coeffsIntegral (double* values, int n);

/** Chebyshev coefficients c[0..n] become power-series coefficients. */
void chebToPower (double* c, int n);
/** p[0..n] = power-series coefficients of T_n. */
void chebBasisT (double* p, int n);
/** Power-series coefficients c[0..n] become Chebyshev coefficients; returns c[0]. */
double chebFromPower (double* c, int n);
/** Fits c[0..order] to n samples on a uniform grid mapped to [-1, 1] (sampled at the Chebyshev
    nodes by linear interpolation) and returns the largest deviation of the series from the
    samples relative to the largest sample magnitude; quiet not-a-number for n < 1. */
float chebFitSamples (double* c, int order, const float* data, int n);
