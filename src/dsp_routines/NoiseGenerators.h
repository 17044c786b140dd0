#pragma once

// Pseudo-random noise from two process-wide 32-bit generators (state = state * 663608941 mod
// 2^32, no increment). Both states are 1 when the program loads and are never reseeded, so two
// programs that draw in the same order get the same numbers. One generator serves the uniform,
// exponential and Cauchy noise, the other the Gaussian noise; each sits behind its own lock,
// held for a whole block, so concurrent calls interleave whole blocks, never single values.
// Nothing allocates, but a call waits while another thread draws a block from the same
// generator. A count of zero or less writes nothing.

/** Uniform values in [-1, 1) from the 23 high bits of each state. */
void noiseUniform (float* out, int n);

/** Unit-variance Gaussian approximation: the centred sum of min (terms, 255) uniform draws,
    bounded by +-sqrt (3 * terms). terms <= 0 gives not-a-number and leaves the state alone. */
void noiseGaussian (float* out, int n, int terms);

/** Exponential values of mean 1 (-ln of a uniform value in [0, 1), through vectorLogFast);
    a uniform 0 gives about 88.03 instead of infinity. */
void noiseExponential (float* out, int n);

/** Standard Cauchy values: a rational approximation of tan (pi x / 2) of uniform x, finite
    even at x = -1. */
void noiseCauchy (float* out, int n);
