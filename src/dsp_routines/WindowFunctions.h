#pragma once

// Symmetric analysis windows over a caller-owned float array w of n values (w[i] = w[n-1-i]),
// and the Bessel function I0 that the Kaiser window needs. n = 1 gives 1 (the free cosine sums
// give the sum of their coefficients); n <= 0 writes nothing. Nothing allocates or keeps state.
//
// The cosine sums are polynomials in x_i = -cos (2 pi i / (n - 1)), which runs from -1 at the
// ends to +1 in the middle; x_i comes from a double-precision rotation, the value is evaluated
// in double precision and rounded once.

/** 0.5 - 0.5 cos. */
void windowHann (float* w, int n);
/** 0.53836 - 0.46164 cos. */
void windowHamming (float* w, int n);
/** 0.42 - 0.5 cos + 0.08 cos 2. */
void windowBlackman (float* w, int n);
/** 0.42323 - 0.49755 cos + 0.07922 cos 2. */
void windowBlackmanHarris3 (float* w, int n);
/** 0.35875 - 0.48829 cos + 0.14128 cos 2 - 0.01168 cos 3. */
void windowBlackmanHarris4 (float* w, int n);
/** 0.2155625 - 0.4159 cos + 0.278 cos 2 - 0.0836 cos 3 + 0.0069375 cos 4: flat passband for
    amplitude readings, ends at 0.001. */
void windowFlatTop (float* w, int n);
/** a0 - a1 cos. */
void windowCosine2 (float* w, int n, double a0, double a1);
/** a0 - a1 cos + a2 cos 2 - a3 cos 3. */
void windowCosine4 (float* w, int n, double a0, double a1, double a2, double a3);

/** 1 - |2i / (n - 1) - 1|: zero at both ends. */
void windowTriangular (float* w, int n);
/** sin u / u for u from -pi width to +pi width: width 1 is the Lanczos window, larger widths add
    side lobes. width 0 gives all ones (the limit of sin u / u). */
void windowSinc (float* w, int n, double width);
/** exp (-2 ((i - (n - 1) / 2) / (n s))^2): a Gaussian of standard deviation n s / 2 samples. */
void windowGaussian (float* w, int n, double s);
/** I0 (beta sqrt (1 - (2i / (n - 1) - 1)^2)) / I0 (beta). */
void windowKaiser (float* w, int n, double beta);

/** The modified Bessel function of the first kind of order zero, to about 1e-15 relative.
    +infinity above |x| of about 709.78, where e^|x| overflows (the true value would still fit
    up to about 713.98); not-a-number for not-a-number. */
double mathBesselI0 (double x);
