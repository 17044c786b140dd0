#pragma once

#include "dsp_routines/FloatPair.h"

// Linear prediction on caller-owned buffers: the Levinson-Durbin recursion and the prediction-
// error and synthesis filters in direct and lattice form. The predictor is
// A(z) = 1 + a[1] z^-1 + ... + a[p] z^-p (a[0] = 1); reflection coefficients k[0..p-1] carry the
// same sign (order 1: A(z) = 1 + k[0] z^-1). Coefficients and filter states are doubles, signals
// floats processed in place. Every synthesis output below 1e-15 in magnitude is stored and
// written as exactly 0, so a decaying tail ends in true silence instead of subnormals.
//
// The line-spectral-frequency forms are in LineSpectralFrequencies.h.

/** Solves the normal equations for a[0..p] and k[0..p-1] from the autocorrelation r[0..p].
    Returns {largest |k|, final prediction error / r[0]}. A silent input (r[0] below the
    smallest normal float) gives a = (1, 0, ...), k = 0 and {0, 1}; a reflection of magnitude
    >= 1 (r is not a valid autocorrelation) stops the recursion with the same zero coefficients
    and {1, 1}. */
FloatPair lpcLevinson (double* a, double* k, const float* r, int p);

/** Prediction error e[t] = sum a[m] x[t - m], m = 0..p, in place. history (p floats) holds the
    inputs before the block, newest first, and receives the block's last p inputs. Allocates a
    scratch copy of the coefficients. */
void lpcAnalysisFilter (float* x, float* history, const double* a, int n, int p);

/** All-pole synthesis y[t] = x[t] - sum a[m] y[t - m], m = 1..p, in place; state (p doubles)
    holds the last outputs, newest first. p <= 0 leaves x as it is. */
void lpcSynthesisFilter (float* x, double* state, const double* a, int n, int p);

/** The same all-pole filter as a lattice on the reflection coefficients; state (p doubles)
    holds the delayed backward errors, state[0] from the most recent stage. */
void lpcLatticeSynthesis (float* x, double* state, const double* k, int n, int p);

/** As lpcLatticeSynthesis with each coefficient moved linearly from kStart (first sample) to
    kEnd (last sample) across the block; a block of one sample uses the mean of the two sets.
    Allocates two scratch arrays of p doubles. */
void lpcLatticeSynthesisInterpolated (float* x, double* state, const double* kStart, const double* kEnd, int n, int p);
