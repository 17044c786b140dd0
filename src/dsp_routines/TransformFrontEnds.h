#pragma once

// Conventional transforms on the split-radix kernels: complex and real DFTs with the negative-exponent
// forward sign X[k] = sum_j x[j] e^{-2 pi i jk/N}, DCT-I, DCT-II and DST-II, each with an inverse that
// undoes it exactly, scaling included. All in place on caller-owned arrays, without allocation, tables
// or state. Lengths must be powers of two (complex: n >= 1; the others: n >= 2); any other length
// leaves the array untouched. Beside them: the Goertzel evaluation of one bin and the orthonormal Haar
// wavelet pair on float data. Every routine is reentrant.

#include <complex>

// n complex values interleaved in 2n elements: X[k] for k < n, unscaled.
void transformComplexForwardFloat (float* a, int n);
void transformComplexForwardDouble (double* a, int n);
// x[j] = (1/n) sum_k X[k] e^{+2 pi i jk/n}.
void transformComplexInverseFloat (float* a, int n);
void transformComplexInverseDouble (double* a, int n);

// n reals to their packed spectrum: a[0] = X[0], a[1] = X[n/2], a[2k] = Re X[k], a[2k+1] = Im X[k].
void transformRealForwardFloat (float* a, int n);
void transformRealForwardDouble (double* a, int n);
// The n reals whose packed spectrum a holds.
void transformRealInverseFloat (float* a, int n);
void transformRealInverseDouble (double* a, int n);

// On n + 1 values: Y[k] = x[0] + (-1)^k x[n] + 2 sum_{j=1}^{n-1} x[j] cos (pi jk/n), k = 0..n.
void transformDct1ForwardFloat (float* a, int n);
void transformDct1ForwardDouble (double* a, int n);
void transformDct1InverseFloat (float* a, int n);
void transformDct1InverseDouble (double* a, int n);

// Y[k] = sum_j x[j] cos (pi (j + 1/2) k/n), k < n, unscaled.
void transformDct2ForwardFloat (float* a, int n);
void transformDct2ForwardDouble (double* a, int n);
void transformDct2InverseFloat (float* a, int n);
void transformDct2InverseDouble (double* a, int n);

// Y[k] = sum_j x[j] sin (pi (j + 1/2) (k + 1)/n), k < n, unscaled.
void transformDst2ForwardFloat (float* a, int n);
void transformDst2ForwardDouble (double* a, int n);
void transformDst2InverseFloat (float* a, int n);
void transformDst2InverseDouble (double* a, int n);

// X[k] of the n samples by the Goertzel recurrence in double precision (any n >= 1, any integer k);
// (0, 0) for n <= 0.
std::complex<float> transformGoertzel (const float* x, int n, int k);

// Orthonormal Haar decomposition in place: a[0] the overall approximation, a[1] the coarsest detail,
// a[2..3] the next level's, ..., a[n/2..n-1] the finest. Allocates a temporary array of n floats per
// call (not real-time safe); n must be a power of two >= 2.
void transformHaarForward (float* a, int n);
// The exact inverse of transformHaarForward; allocates likewise.
void transformHaarInverse (float* a, int n);
