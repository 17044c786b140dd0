/*
 * Checks the parabolic peak finder and three cubic interpolators by the properties their results
 * must have: passing through given points, having given slopes there, and recovering a known
 * vertex. Coefficients run from the constant term upwards, and small helpers evaluate the cubics
 * in long double. Coinciding points are covered too, since they would otherwise divide by zero.
 */
#include "dsp_routines/InterpolationRoutines.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace routine_test;

namespace
{
long double cubicAt (const double* c, long double x)
{
    return ((c[3] * x + c[2]) * x + c[1]) * x + c[0];
}

long double cubicSlopeAt (const double* c, long double x)
{
    return (3 * c[3] * x + 2 * c[2]) * x + c[1];
}
} // namespace

TEST (InterpolationRoutines, ParabolicPeakFindsTheVertex)
{
    struct Case
    {
        float left, centre, right, offset, value;
    };
    // For 0, 1, 0.5 the offset is half of (0 - 0.5) over (0 - 2 + 0.5), which is 1/6. Three equal
    // samples make that divisor zero, and the centre is returned unchanged.
    const Case cases[] = {
        { 1, 2, 1, 0, 2 },
        { 0, 1, 0.5f, 1.0f / 6.0f, 1.0208334f },
        { 0, 1, 1, 0.5f, 1.125f },
        { 3, 3, 3, 0, 3 },
        // Collinear samples, and a vertex a full sample away: the centre stands.
        { 1, 2, 3, 0, 2 },
        { -4, -1, 0, 0, -1 },
    };
    for (const auto& c : cases)
    {
        const auto peak = interpParabolicPeak (c.left, c.centre, c.right);
        EXPECT_NEAR (peak.first, c.offset, 1e-6f) << c.left << " " << c.centre << " " << c.right;
        EXPECT_NEAR (peak.second, c.value, 1e-6f) << c.left << " " << c.centre << " " << c.right;
    }

    // Samples of a (x - vertex)^2 + top recover the vertex and the top.
    const auto vertices = randomFloats (50, 3u, -0.49f, 0.49f);
    // Kept at or below -0.1 so that the parabola always opens downwards and its curvature, the
    // divisor, stays well away from zero.
    const auto curvatures = randomFloats (50, 4u, -3.0f, -0.1f);
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const auto at = [&] (long double x)
        { return (float) (curvatures[i] * (x - vertices[i]) * (x - vertices[i]) + 0.75L); };
        const auto peak = interpParabolicPeak (at (-1), at (0), at (1));
        EXPECT_NEAR (peak.first, vertices[i], 2e-6f);
        EXPECT_NEAR (peak.second, 0.75f, 2e-6f);
    }
}

TEST (InterpolationRoutines, HermiteCubicReproducesPointsAndSlopes)
{
    const auto values = randomFloats (6 * 40, 5u, -2.0f, 2.0f);
    for (size_t i = 0; i < 40; ++i)
    {
        const float* p = values.data() + 6 * i;
        // x1 lies at least 0.25 above x0, so the division by the interval stays well conditioned.
        const float x0 = p[0], x1 = p[0] + 0.25f + std::fabs (p[1]);
        const float y0 = p[2], y1 = p[3], s0 = p[4], s1 = p[5];
        double c[4];
        // The point at x1 is passed first and the one at x0 second.
        interpCubicHermite (c, x1, y1, s1, x0, y0, s0);

        // Single precision in the caller's own coordinates: the error scales with the powers of x.
        const long double scale = 1e-5L * std::pow (1.0L + std::max (std::fabs (x0), std::fabs (x1)), 3.0L) * (1 + std::fabs (y0) + std::fabs (y1) + std::fabs (s0) + std::fabs (s1));
        EXPECT_NEAR (cubicAt (c, x0), y0, scale) << i;
        EXPECT_NEAR (cubicAt (c, x1), y1, scale) << i;
        EXPECT_NEAR (cubicSlopeAt (c, x0), s0, scale * 10) << i;
        EXPECT_NEAR (cubicSlopeAt (c, x1), s1, scale * 10) << i;
    }

    double c[4];
    // Both points sit at x = 2, so no cubic can join them. The result is a constant at the mean of
    // the two values, (1 + 3) / 2 = 2, and the slopes are ignored.
    interpCubicHermite (c, 2.0f, 1.0f, 5.0f, 2.0f, 3.0f, -5.0f);
    EXPECT_EQ (c[0], 2.0);
    EXPECT_EQ (c[1], 0.0);
    EXPECT_EQ (c[2], 0.0);
    EXPECT_EQ (c[3], 0.0);
}

TEST (InterpolationRoutines, FourPointCubicSpansTheMiddlePairWithAveragedSecants)
{
    const float x[] = { -1.0f, 0.5f, 1.5f, 4.0f };
    const float y[] = { 2.0f, 1.0f, 3.0f, -2.0f };
    double c[4];
    interpCubicFourPoint (c, x, y);

    // Secant between the inner points: (3 - 1) / (1.5 - 0.5). The right-hand secant is -5 / 2.5 =
    // -2, so the expected slope at 1.5 averages out to 0.
    const long double middle = 2.0L;
    EXPECT_NEAR (cubicAt (c, 0.5L), 1.0L, 1e-5L);
    EXPECT_NEAR (cubicAt (c, 1.5L), 3.0L, 1e-5L);
    EXPECT_NEAR (cubicSlopeAt (c, 0.5L), (middle + (1.0L - 2.0L) / 1.5L) / 2, 1e-5L);
    EXPECT_NEAR (cubicSlopeAt (c, 1.5L), (middle + (-2.0L - 3.0L) / 2.5L) / 2, 1e-5L);

    // A neighbour on top of its inner point leaves the middle secant as that slope.
    const float touching[] = { 0.5f, 0.5f, 1.5f, 1.5f };
    interpCubicFourPoint (c, touching, y);
    EXPECT_NEAR (cubicSlopeAt (c, 0.5L), middle, 1e-5L);
    EXPECT_NEAR (cubicSlopeAt (c, 1.5L), middle, 1e-5L);

    // Here the inner pair itself coincides, so the result falls back to the constant mean of y[1]
    // and y[2], again 2.
    const float collapsed[] = { 0.0f, 1.0f, 1.0f, 2.0f };
    interpCubicFourPoint (c, collapsed, y);
    EXPECT_EQ (c[0], 2.0);
    EXPECT_EQ (c[1], 0.0);
    EXPECT_EQ (c[2], 0.0);
    EXPECT_EQ (c[3], 0.0);
}

TEST (InterpolationRoutines, CatmullRomPassesTheMiddleSamplesWithCentralSlopes)
{
    const float line[] = { 0, 1, 2, 3 };
    float c[4];
    interpCatmullRom (c, line);
    EXPECT_EQ (std::vector<float> (c, c + 4), (std::vector<float> { 1, 1, 0, 0 }));

    const auto samples = randomFloats (4 * 30, 6u, -3.0f, 3.0f);
    for (size_t i = 0; i < 30; ++i)
    {
        const float* y = samples.data() + 4 * i;
        interpCatmullRom (c, y);
        EXPECT_NEAR (c[0], y[1], 1e-6f);
        // The cubic runs from y[1] at 0 to y[2] at 1, so the plain sum of the coefficients is its
        // value at the far end. The weighted sum further down is its slope there.
        EXPECT_NEAR (c[0] + c[1] + c[2] + c[3], y[2], 1e-5f);
        EXPECT_NEAR (c[1], (y[2] - y[0]) / 2, 1e-6f);
        EXPECT_NEAR (c[1] + 2 * c[2] + 3 * c[3], (y[3] - y[1]) / 2, 2e-5f);
    }
}

TEST (InterpolationRoutines, NoRoutineAllocates)
{
    const float x[] = { 0, 1, 2, 3 };
    double c[4];
    float segment[4];

    ScopedAllocationCounter counter;
    // Writing to a volatile keeps the compiler from dropping the call as unused.
    volatile float sink = interpParabolicPeak (0.0f, 1.0f, 0.5f).first;
    interpCubicHermite (c, 1.0f, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    interpCubicFourPoint (c, x, x);
    interpCatmullRom (segment, x);
    EXPECT_EQ (counter.count(), 0);
    (void) sink;
}
