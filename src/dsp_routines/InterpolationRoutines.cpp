/*
 * Fits small polynomials to neighbouring samples. interpCubicFourPoint estimates two slopes and
 * leaves the fit to interpCubicHermite, and both fall back to a constant when the segment has no
 * width. The parabola and Catmull-Rom fits stand alone and assume unit spacing.
 */
#include "dsp_routines/InterpolationRoutines.h"

#include "dsp_routines/RoutineConstants.h"

#include <cmath>

namespace
{

bool coincide (float a, float b)
{
    // Any gap that passes this test has a finite reciprocal.
    return std::fabs (a - b) < smallestNormal;
}

void setConstant (double* c, float value)
{
    c[0] = value;
    c[1] = c[2] = c[3] = 0.0;
}
} // namespace

FloatPair interpParabolicPeak (float left, float centre, float right)
{
    const float d = (right - left) * 0.25f;
    const float e = (left + right) * 0.5f - centre;

    // The parabola is centre + 2d x + e x^2, with its vertex at -d / e. The test keeps e nonzero
    // and the offset within one sample: (1, 3, 2) gives d = 0.25, e = -1.5 and offset 1/6.
    if (std::fabs (d) < std::fabs (e))
    {
        const float offset = -d / e;
        return { offset, centre + d * offset };
    }

    return { 0.0f, centre };
}

void interpCubicHermite (double* c, float x1, float y1, float s1, float x0, float y0, float s0)
{
    if (coincide (x1, x0))
    {
        setConstant (c, (y1 + y0) / 2.0f);
        return;
    }

    const float g = 1.0f / (x1 - x0);
    const float m = (y1 - y0) * g;
    // Going from (0, 0) to (1, 1) with zero slopes gives c3 = -2, c2 = 3 and c1 = c0 = 0.
    const float c3 = (s0 + s1 - 2.0f * m) * g * g;
    const float c2 = (s1 - m) * g - (2.0f * x1 + x0) * c3;
    const float c1 = m - (x1 + x0) * c2 - (x0 * x1 + x0 * x0 + x1 * x1) * c3;
    const float c0 = y1 - ((c3 * x1 + c2) * x1 + c1) * x1;

    c[0] = c0;
    c[1] = c1;
    c[2] = c2;
    c[3] = c3;
}

void interpCubicFourPoint (double* c, const float* x, const float* y)
{
    if (coincide (x[2], x[1]))
    {
        setConstant (c, (y[1] + y[2]) / 2.0f);
        return;
    }

    const float middle = (y[2] - y[1]) / (x[2] - x[1]);
    const float slope1 = coincide (x[1], x[0]) ? middle : (middle + (y[1] - y[0]) / (x[1] - x[0])) * 0.5f;
    const float slope2 = coincide (x[3], x[2]) ? middle : (middle + (y[3] - y[2]) / (x[3] - x[2])) * 0.5f;

    interpCubicHermite (c, x[1], y[1], slope1, x[2], y[2], slope2);
}

void interpCatmullRom (float* c, const float* y)
{
    const float c1 = (y[2] - y[0]) / 2.0f;
    const float c3 = ((y[3] - y[1]) / 2.0f + c1) - 2.0f * (y[2] - y[1]);

    c[0] = y[1];
    c[1] = c1;
    // Makes the coefficients sum to y[2], so the segment ends there at t = 1.
    c[2] = (y[2] - y[1]) - c1 - c3;
    c[3] = c3;
}
