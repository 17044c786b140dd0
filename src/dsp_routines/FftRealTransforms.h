#pragma once

// Real, cosine and sine transforms of real data on the split-radix kernels (FftKernels.h): in place,
// table-free, without work areas or allocation, unscaled. n is a power of two, n >= 2; the five
// transforms leave the array untouched for any other n. Safe on several threads for distinct arrays.
//
// Inverse relations (scaling is the caller's):
// - fftReal (n, -1) after fftReal (n, +1) gives (n/2) x.
// - fftCosine (n, -1) is undone by a[0] *= 1/2, fftCosine (n, +1), then every value times 2/n;
//   the same holds for fftSine.
// - fftCosineSymmetric is undone by itself with a[0] and a[n] halved first, then times 2/n.
// - fftSineAntisymmetric is its own inverse up to the factor 2/n.

// sign >= 0: R[k] = sum a_j cos (2 pi jk/n), I[k] = sum a_j sin (2 pi jk/n), packed as a[0] = R[0],
// a[1] = R[n/2], a[2k] = R[k], a[2k+1] = I[k] for 0 < k < n/2. sign < 0: from such a packed spectrum,
// a_j = R[0]/2 + (-1)^j R[n/2]/2 + sum_{0<k<n/2} (R[k] cos (2 pi jk/n) + I[k] sin (2 pi jk/n)).
void fftRealFloat (int n, int sign, float* a);
void fftRealDouble (int n, int sign, double* a);

// sign >= 0: C[k] = sum_j a_j cos (pi j (k + 1/2) / n); sign < 0: C[k] = sum_j a_j cos (pi (j + 1/2) k / n).
void fftCosineFloat (int n, int sign, float* a);
void fftCosineDouble (int n, int sign, double* a);

// sign >= 0: S[k] = sum_{j=1..n} A_j sin (pi j (k + 1/2) / n) with A_j = a_j and A_n = a_0.
// sign < 0: S[k] = sum_j a_j sin (pi (j + 1/2) k / n) for 0 < k <= n, stored with S[n] in a[0].
void fftSineFloat (int n, int sign, float* a);
void fftSineDouble (int n, int sign, double* a);

// C[k] = sum_{j=0..n} a_j cos (pi jk/n) for k = 0..n, on the n + 1 values a[0..n].
void fftCosineSymmetricFloat (int n, float* a);
void fftCosineSymmetricDouble (int n, double* a);

// S[k] = sum_{j=1..n-1} a_j sin (pi jk/n) for 0 < k < n; a[0] becomes 0 whatever it held.
void fftSineAntisymmetricFloat (int n, float* a);
void fftSineAntisymmetricDouble (int n, double* a);

// Steps of the transforms above; they expect n a power of two (n >= 8 for the split and the general
// rotations, n <= 4 for the small rotations).

// Turns the transform of the n reals taken as n/2 complex values into the packed real spectrum
// (forward), or back (backward); a[0], a[1], a[n/2], a[n/2 + 1] are left alone.
void fftRealSplitForwardFloat (int n, float* a);
void fftRealSplitForwardDouble (int n, double* a);
void fftRealSplitBackwardFloat (int n, float* a);
void fftRealSplitBackwardDouble (int n, double* a);

// Rotates each pair (a[k], a[n-k]) by the angle pi k / (2n) and scales a[n/2] by sqrt(1/2).
void fftCosineRotateFloat (int n, float* a);
void fftCosineRotateDouble (int n, double* a);
void fftCosineRotateSmallFloat (int n, float* a);
void fftCosineRotateSmallDouble (int n, double* a);
void fftSineRotateFloat (int n, float* a);
void fftSineRotateDouble (int n, double* a);
void fftSineRotateSmallFloat (int n, float* a);
void fftSineRotateSmallDouble (int n, double* a);

// a[k] receives a[bitrev(k)] over log2 n bits, for the n reals a[0..n).
void fftBitReverseRealFloat (int n, float* a);
void fftBitReverseRealDouble (int n, double* a);
