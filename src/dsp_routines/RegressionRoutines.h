#pragma once

#include "dsp_routines/FloatPair.h"

// Least-squares fits on caller-owned float arrays. Both take heap storage for their normal
// equations per call and free it before returning: not real-time safe. A singular system is not
// an error: the coefficients (and standard errors) come out as zero and the residuals are then y
// itself.

/** Fits y = coefs[0] + sum over j of coefs[j + 1] x_j, where predictor j is the row of count
    samples at X + j * count (n predictors). y is replaced by the residuals. Returns
    {R^2, -ln (residual variance / variance of y) - 2 (n + 1) / count}; a constant y gives
    {1, 87.33655}.
    fTest (may be null) receives {p-value, F statistic}, or {0, 3.4028235e38} when there is no
    predictor or no residual degree of freedom.
    stdErr (may be null) receives the n + 1 standard errors of the coefficients, all 0 when
    count <= n + 1.
    normalCache (may be null) holds the (n + 1)^2 normal-equation matrix between calls on the
    same predictors: it is rebuilt when its first element is <= 0 and reused otherwise.
    count < 1 or n < 0 writes nothing and returns {0, 0}. */
FloatPair regressionLinearMultiple (float* coefs, const float* X, float* y, int count, int n, float* fTest, float* stdErr, float* normalCache);

/** Fits the polynomial coefs[0..degree] to (x, y), weighted by weights (null for equal
    weights), and replaces y by the residuals. The abscissae are scaled into [-1, 1] for the
    solve. When every x is 0 the fit is done unscaled: degree 0 still gives the weighted mean,
    higher degrees are singular (all coefficients 0). count < 1 or degree < 0 writes nothing. */
void regressionPowerSeries (float* coefs, int degree, int count, const float* x, float* y, const float* weights);
