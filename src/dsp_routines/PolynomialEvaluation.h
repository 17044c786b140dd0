#pragma once

// Evaluation of real polynomials and Chebyshev series at every point of a caller-owned array,
// in place. A polynomial of degree d has coefficients c[0..d], c[k] multiplying x^k; a Chebyshev
// series c[0..d] has c[k] multiplying T_k (x). A degree of zero or less evaluates the constant
// c[0]; a count of zero or less does nothing. The Double twins take double coefficients and
// accumulate in double, reading and writing float points. Nothing allocates.

void hornerEvalFloat (float* x, int count, const float* c, int degree);
void hornerEvalDouble (float* x, int count, const double* c, int degree);

/** Evaluates the real polynomial at each interleaved complex point (re, im), in place, by
    division through the point's real quadratic, so no complex multiplication is needed. */
void hornerEvalComplexFloat (float* z, int count, const float* c, int degree);
void hornerEvalComplexDouble (float* z, int count, const double* c, int degree);

/** Clenshaw's recurrence; meaningful for x in [-1, 1]. */
void chebEvalFloat (float* x, int count, const float* c, int degree);
void chebEvalDouble (float* x, int count, const double* c, int degree);
