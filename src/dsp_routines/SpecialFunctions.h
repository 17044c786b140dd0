#pragma once

// Special functions for the statistics and filter-design routines: piecewise polynomial
// approximations looked up by the interval of the argument, continued fractions for the
// incomplete functions and recurrences for Bessel functions of higher order. Stateless, nothing
// allocates; failures are sentinel values.

double specialErf (double x);
double specialErfc (double x);
/** Computed in double, rounded to float. */
float specialErfcFloat (float x);

/** ln Gamma (|x|): the sign of x is ignored; +infinity at 0 and at +-infinity, and finite for every
    other argument whose ln Gamma fits the type (below about 2.56e305 in double, 4.08e36 in float). */
double specialLogGamma (double x);
float specialLogGammaFloat (float x);

/** Inverse of the standard normal distribution function by a rational approximation (relative
    error about 1.15e-9, no refinement step); p <= 0 and p >= 1 give -/+ 3.4028235e38. */
float specialNormalQuantile (float p);

/** Regularised lower incomplete gamma P (a, x); -1 for a <= 0 or when neither the series nor
    the continued fraction converges. x <= 0 gives 0, x = +infinity gives 1. */
float specialGammaP (float a, float x);
/** Regularised incomplete beta I_x (a, b); -1 for a <= 0, b <= 0 or no convergence. x <= 0
    gives 0, x >= 1 gives 1. */
float specialBetaI (float x, float a, float b);

double specialBesselJ0 (double x);
double specialBesselJ1 (double x);
/** Bessel function of the first kind of integer order n (negative orders included), computed
    in double. */
float specialBesselJn (float x, int n);
