#pragma once

// Magnitude, unwrapped phase and group delay of a rational transfer function H = B / A evaluated
// on a list of frequencies. Digital filters are polynomials in z with double coefficients,
// evaluated at z = exp (-j 2 pi f) for f in cycles per sample; analog filters are polynomials in s
// with float coefficients, evaluated at s = j 2 pi f. Coefficient k multiplies z^k (s^k); a
// negative degree means the constant c[0]. The denominator comes first. Each call takes complex
// working arrays from the heap and frees them before returning: not real-time safe. A denominator
// of exactly zero at a frequency gives not-a-number there.

/** magnitude[i] = |H|, phase[i] = arg H unwrapped along the frequency list. frequencies is read
    only. */
void freqResponseDigital (float* magnitude, float* phase, const float* frequencies, int n, const double* denominator, int denominatorDegree, const double* numerator, int numeratorDegree);

/** As freqResponseDigital; frequencies is left multiplied by 2 pi (angular frequencies). */
void freqResponseAnalog (float* magnitude, float* phase, float* frequencies, int n, const float* denominator, int denominatorDegree, const float* numerator, int numeratorDegree);

/** Group delay -d(arg H)/d(omega) in samples. frequencies is read only. */
void groupDelayDigital (float* delay, const float* frequencies, int n, const double* denominator, int denominatorDegree, const double* numerator, int numeratorDegree);

/** Group delay in the reciprocal unit of the angular frequency (seconds for f in hertz);
    frequencies is left multiplied by 2 pi. */
void groupDelayAnalog (float* delay, float* frequencies, int n, const float* denominator, int denominatorDegree, const float* numerator, int numeratorDegree);
