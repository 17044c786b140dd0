/*
 * Checks bisection and a fourth-order Runge-Kutta step, which both call back through a plain
 * function pointer with a context pointer and an integer tag. The callbacks here turn these into
 * observable results: one records its calls and wrong tags in a Probe, the other scales its rate
 * by the tag.
 */
#include "dsp_routines/NumericRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The routines must hand back exactly the context and tag they were given.
struct Probe
{
    float root = 0.0f;
    float sign = 1.0f;
    int calls = 0;
    int wrongTags = 0;
};

constexpr int probeTag = 42;

float line (float x, void* context, int tag)
{
    auto* probe = static_cast<Probe*> (context);
    ++probe->calls;
    probe->wrongTags += tag != probeTag;
    // The sign makes the line rise or fall through the same root, so both orientations of the
    // bracket's end values are covered.
    return probe->sign * (x - probe->root);
}

float linear (float y, void* context, int tag)
{
    return *static_cast<float*> (context) * y * (float) tag;
}
} // namespace

TEST (NumericRoutines, BisectionFindsRootsOfRisingAndFallingFunctions)
{
    struct Case
    {
        float root, sign, a, b, tolerance;
    };
    // The third case gives its bracket with a above b, which must work as well.
    const Case cases[] = {
        { 0.3f, 1.0f, 0.0f, 1.0f, 1e-6f },
        { 0.3f, -1.0f, 0.0f, 1.0f, 1e-6f },
        { -2.75f, 1.0f, 4.0f, -8.0f, 1e-4f },
        { 100.5f, -1.0f, 0.0f, 1000.0f, 1e-3f },
        // A tolerance below what floats resolve there still ends, on a neighbour of the root.
        { 0.3f, 1.0f, 0.0f, 1.0f, 0.0f },
        { 0.3f, -1.0f, 0.0f, 1.0f, -1.0f },
    };
    for (const auto& c : cases)
    {
        Probe probe { c.root, c.sign };
        const float root = numericBisect (line, &probe, probeTag, c.a, c.b, c.tolerance);
        // Zero and negative tolerances fall back to 1e-7, a few times the float spacing of about
        // 3e-8 near 0.3.
        EXPECT_NEAR (root, c.root, std::max (c.tolerance, 1e-7f)) << c.root << " sign " << c.sign;
        EXPECT_EQ (probe.wrongTags, 0);
        EXPECT_GT (probe.calls, 0);
        // Shrinking 1000 to 1e-3 takes about 20 halvings, so 200 calls leave ample room while
        // still catching a search that fails to stop.
        EXPECT_LT (probe.calls, 200);
    }
}

TEST (NumericRoutines, BisectionEndsOnBracketsThatCannotShrink)
{
    Probe probe { 0.0f, 1.0f };
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_TRUE (std::isnan (numericBisect (line, &probe, probeTag, std::nanf (""), 1.0f, 1e-6f)));
    // The midpoint of these ends is -infinity + infinity, which is NaN.
    EXPECT_TRUE (std::isnan (numericBisect (line, &probe, probeTag, -infinity, infinity, 1e-6f)));
    // An empty bracket returns its own point, although the function is 2 there, so the result is
    // not proof of a root.
    EXPECT_EQ (numericBisect (line, &probe, probeTag, 2.0f, 2.0f, 1e-6f), 2.0f);
}

TEST (NumericRoutines, RungeKuttaStepMatchesTheExponentialIncrementToFourthOrder)
{
    float rate = 1.0f;
    // The step returns the increment and not the new y: 0.1 + 0.1^2 / 2 + 0.1^3 / 6 + 0.1^4 / 24 =
    // 0.10517083.
    EXPECT_NEAR (numericRungeKutta4 (linear, &rate, 1, 1.0f, 0.1f), 0.10517083f, 2e-8f);

    // For dy/dt = r y the step misses y (e^(r h) - 1) by about y (r h)^5 / 120.
    for (const float r : { -2.0f, -0.5f, 1.5f })
    {
        for (const float h : { 0.05f, 0.1f, 0.2f, 0.4f })
        {
            for (const float y : { 1.0f, -3.0f })
            {
                rate = r;
                const long double z = (long double) r * h;
                const long double exact = y * std::expm1 (z);
                const long double increment = numericRungeKutta4 (linear, &rate, 1, y, h);
                const long double truncation = std::fabs (y * std::pow (z, 5.0L) / 120);
                // The factor 1.5 leaves room for the higher terms of the series, and the second
                // part covers float rounding. For r = 1.5, h = 0.4 and y = 1, z is 0.6 and the
                // truncation 0.07776 / 120, about 6.5e-4.
                EXPECT_NEAR (increment, exact, 1.5L * truncation + 4e-7L * std::fabs (y)) << "r " << r << " h " << h << " y " << y;
            }
        }
    }

    // The tag reaches the function: a tag of 2 doubles the rate.
    rate = 1.0f;
    // Halving the step as well keeps r h at 0.1, so the earlier expected value applies again.
    EXPECT_NEAR (numericRungeKutta4 (linear, &rate, 2, 1.0f, 0.05f), 0.10517083f, 2e-8f);
}
