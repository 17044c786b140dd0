#pragma once

// Single-precision convolution and correlation over caller-owned float arrays: direct forms that
// work in place, direct autocorrelation estimators, and FFT forms that zero-pad to a power of two
// and use the real transform's packed spectrum (a[0] = X[0], a[1] = X[c/2], then the real and
// imaginary parts of X[1 .. c/2 - 1]). A count of zero or less does nothing. Nothing allocates
// or keeps state.
//
// The FFT forms pad to c = mathNextPowerOfTwo (nx + ny) (2n for the autocorrelation). A request
// whose padded length would exceed 2^30, the largest power of two of a signed 32-bit count, is
// refused: the arrays are left exactly as they were.

/** Full linear convolution in place: x[m] = sum_k x[m - k] h[k], m = 0 .. nx + nh - 2. x must
    hold nx + nh - 1 floats. */
void convolveDirect (float* x, const float* h, int nx, int nh);

/** Sliding correlation in place: x[i] = sum_j x[i + j] h[j] over j < nh with i + j < nx, for
    i = 0 .. nout - 1; outputs near the end use fewer terms, outputs at i >= nx are 0. x must
    hold max (nx, nout) floats. */
void correlateDirect (float* x, const float* h, int nx, int nh, int nout);

/** out[i] = sum_{j=0}^{n-lags} x[i + j] x[j] for i < lags: every lag sums the same n - lags + 1
    terms. All zeros when n < lags. */
void autocorrelateFixedLength (float* out, const float* x, int lags, int n);

/** out[i] = sum_{j=0}^{n-i-1} x[i + j] x[j] for i < lags: lag i sums n - i terms, 0 from i = n. */
void autocorrelateShrinking (float* out, const float* x, int lags, int n);

/** Linear convolution of x[0 .. nx) and y[0 .. ny) into x[0 .. c); the values from nx + ny - 1
    on are zero up to rounding. Both arrays must hold c floats; y is left holding its own packed
    spectrum. */
void convolveFft (float* x, float* y, int nx, int ny);

/** Circular cross-correlation of the zero-padded arrays into x: x[k] = sum_j x[(j + k) mod c] y[j],
    lag k >= 0 at index k, lag -m at index c - m. Both arrays must hold c floats; y is left holding
    its packed spectrum with every odd position (a[1] included) negated. */
void correlateFft (float* x, float* y, int nx, int ny);

/** Autocorrelation of x[0 .. n) in place, padded to the smallest power of two c >= 2n: lags
    0 .. n - 1 at indices 0 .. n - 1, the mirrored negative lags at the end. x must hold c floats. */
void autocorrelateFft (float* x, int n);

/** The smallest power of two >= a; 1 for a <= 1. Above 2^30 no int power of two is large enough and
    the result is -1, which no caller can take for a length. */
int mathNextPowerOfTwo (int a);
