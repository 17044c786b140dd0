#pragma once

#include <cstdint>

// Line spectral frequencies of a predictor A(z) = 1 + a[1] z^-1 + ... + a[p] z^-p: the angles of
// the unit-circle roots of P(z) = A(z) + z^-(p+1) A(1/z) and Q(z) = A(z) - z^-(p+1) A(1/z), in
// cycles per sample, alternating P, Q, P, ... upwards. They are processed in pairs, so the order p
// must be even: an odd order is refused (the conversion returns 0, the synthesis filters pass
// their input through and leave their state alone).
//
// Synthesis state: 2p + 1 doubles (element 0 the fed-back output, then two delays per
// frequency), zeros for a fresh filter. Outputs below 1e-15 in magnitude become exactly 0.

/** Finds the p frequencies by sign changes of P and Q sampled on L = the next power of two of
    max (nfft, p/2 + 1) points up to the Nyquist frequency (a cosine and a sine transform), each
    refined by a parabola through the squared samples. Returns 1 when all p were found and
    strictly increase (and for p <= 0), else 0. Allocates two arrays of L floats. */
std::uint8_t lpcToLineSpectralFrequencies (float* lsf, const double* a, int p, int nfft);

/** The all-pole filter 1 / A(z) built from the line spectral frequencies, in place. Allocates
    p doubles of coefficients per call. */
void lpcLsfSynthesis (float* x, const float* lsf, double* state, int n, int p);

/** As lpcLsfSynthesis with every frequency swept from lsfStart (first sample) to lsfEnd (last
    sample) by a rotating phasor; a block of one sample uses the mean frequencies. Allocates four
    arrays of p doubles. */
void lpcLsfSynthesisInterpolated (float* x, const float* lsfStart, const float* lsfEnd, double* state, int n, int p);
