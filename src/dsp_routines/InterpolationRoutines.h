#pragma once

#include "dsp_routines/FloatPair.h"

// Peak refinement and cubic segment coefficients. Nothing allocates.

/** Vertex of the parabola through (-1, left), (0, centre), (1, right): first is the offset from
    the centre sample, second the value there. A vertex a full sample or more away, or collinear
    samples, give offset 0 and the centre value. */
FloatPair interpParabolicPeak (float left, float centre, float right);

/** Coefficients c[0..3] of y (x) = c0 + c1 x + c2 x^2 + c3 x^3 in the caller's x, through
    (x1, y1) with slope s1 and (x0, y0) with slope s0; computed in single precision, stored as
    double. Coincident x values give the constant mean of y0 and y1. */
void interpCubicHermite (double* c, float x1, float y1, float s1, float x0, float y0, float s0);

/** The cubic between the second and third of four points (x[0..3], y[0..3]), with each inner
    slope the mean of the neighbouring secants (the middle secant alone where a neighbour
    coincides). */
void interpCubicFourPoint (double* c, const float* x, const float* y);

/** Uniform Catmull-Rom segment c[0..3] of y (t) = c0 + c1 t + c2 t^2 + c3 t^3, t in [0, 1]
    between y[1] and y[2] of four equally spaced samples. */
void interpCatmullRom (float* c, const float* y);
