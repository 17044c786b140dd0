#pragma once

// Coefficient rows of the piecewise special-function approximations, highest power first, one row
// per interval of the argument. Generated with mpmath by
// tests/dsp_routines/reference/special_function_tables.py into SpecialFunctionTables.cpp.
namespace special_tables
{
extern const double erfSmallRows[5][13];      // erf(x) / x in x^2 - k, |x| < 2.2
extern const double erfLargeRows[5][13];      // erfc(x)^(1/16) in |x| - trunc(|x|), 2.2 <= |x| < 6.9
extern const double logGammaSmallRows[2][11]; // 1 / Gamma(1 + x) in |x|, |x| < 0.5
extern const double logGammaMidRows[7][14];   // ln Gamma in t = |x| - 4.5 / (|x| + 0.5), 0.5 <= |x| < 3.5
extern const double logGammaLargeRows[5][13]; // ln Gamma in |x| - trunc(|x|) - 0.5, 3.5 <= |x| < 8

// Order 0 and 1: x^2 / 16 rows for 1 <= |x| < 8.5 (order 1 divided by x), unit rows for
// 8.5 <= |x| < 12.5, and for |x| >= 12.5 seven amplitude then six phase coefficients in (24 / x)^2.
extern const double besselJ0SmallRows[5][13];
extern const double besselJ0MidRows[5][14];
extern const double besselJ0LargeRows[4][13];
extern const double besselJ1SmallRows[5][13];
extern const double besselJ1MidRows[5][14];
extern const double besselJ1LargeRows[4][13];
} // namespace special_tables
