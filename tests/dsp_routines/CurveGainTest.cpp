/*
 * Checks a block gain whose control value passes through a linear, square or fourth-power curve.
 * To read the gain, a block of ones is processed and the output inspected. The gain object carries
 * its control from one call to the next, so a curve switch has to convert that control for the
 * level to stay put.
 */
#include "dsp_routines/CurveGain.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The gain applied to a block of ones (the pair offsets are far below the tolerance).
float appliedGain (CurveGain& gain, float ramp, float control, int count = 1)
{
    std::vector<float> x ((size_t) count, 1.0f);
    curveGainProcess (gain, x.data(), count, ramp, control);
    // The last sample shows where a ramp ended. With ramp 1 the control arrives at its target
    // within a single sample.
    return x.back();
}
} // namespace

TEST (CurveGain, EveryCurveSwitchKeepsTheAppliedGain)
{
    for (int from = 0; from <= 2; ++from)
        for (int to = 0; to <= 2; ++to)
            for (const float control : { 0.3f, 0.9f })
            {
                CurveGain gain;
                curveGainInit (gain);
                curveGainSetCurve (gain, from);
                const float before = appliedGain (gain, 1.0f, control);
                // Curves 0, 1 and 2 have exponents 1, 2 and 4, so from + 1 fails for the last one.
                EXPECT_NEAR (before, std::pow (control, from == 2 ? 4.0f : (float) from + 1.0f), 1e-6f);

                curveGainSetCurve (gain, to);
                const float after = appliedGain (gain, 0.0f, control, 64); // ramp 0 holds the control
                EXPECT_NEAR (after, before, 1e-6f * before + 1e-7f) << from << " -> " << to;
                EXPECT_EQ (gain.curve, to);
            }
}

TEST (CurveGain, LinearQuarterBecomesFourthPowerControl)
{
    CurveGain gain;
    curveGainInit (gain);
    appliedGain (gain, 1.0f, 0.25f);
    curveGainSetCurve (gain, curveGainFourth);
    // The stored control becomes 0.25^(1/4) = 0.7071, whose fourth power is 0.25 again; the target
    // 0 has no effect at ramp 0.
    EXPECT_NEAR (appliedGain (gain, 0.0f, 0.0f), 0.25f, 1e-6f);
    EXPECT_NEAR (gain.control, 0.70710678f, 1e-6f);
}

TEST (CurveGain, ControlRampsAcrossTheBlockAndNeverReachesZero)
{
    CurveGain gain;
    curveGainInit (gain);
    curveGainSetCurve (gain, 7); // clamped to the fourth power
    std::vector<float> x (100, 1.0f);
    curveGainProcess (gain, x.data(), 100, 0.01f, 1.0f);
    // Sample 49 is the 50th step of 0.01, so the control is 0.5 and the gain 0.0625.
    EXPECT_NEAR (x[49], std::pow (0.5f, 4.0f), 1e-5f);
    EXPECT_NEAR (x[99], 1.0f, 1e-5f);

    for (int curve = 0; curve <= 2; ++curve)
    {
        CurveGain quiet;
        curveGainInit (quiet);
        curveGainSetCurve (quiet, curve);
        // The floor applies to the gain, not the control: a target of -5 ends at 1e-8 on all three
        // curves.
        EXPECT_NEAR (appliedGain (quiet, 1.0f, -5.0f), 1e-08f, 1e-10f) << curve;
    }
}

TEST (CurveGain, ProcessDoesNotAllocate)
{
    CurveGain gain;
    curveGainInit (gain);
    std::vector<float> x (512, 0.5f);
    ScopedAllocationCounter counter;
    curveGainSetCurve (gain, curveGainSquare);
    curveGainProcess (gain, x.data(), 512, 1.0f / 512, 0.5f);
    EXPECT_EQ (counter.count(), 0);
}
