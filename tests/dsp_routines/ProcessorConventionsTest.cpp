/*
 * Pins down the numeric rules of a set of small helpers: two exp approximations, a limit on ramp
 * steps, saturating truncation to integers, the mapping from a frequency range to phase
 * increments, and a one-shot phase reset. NaN, zero sizes and out-of-range values are fed in next
 * to ordinary ones, so the fallback results are part of the contract. Just the reset test carries
 * state, a request and a phase, from call to call.
 */
#include "dsp_routines/ProcessorConventions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST (ProcessorConventions, ExponentialApproximationsStayCloseToExp)
{
    for (float x = -7.0f; x <= 7.0f; x += 0.01f)
    {
        const long double exact = std::exp ((long double) x);
        // Dividing by the exact value makes the tolerance relative, so it means the same at exp
        // (-7) as at exp (7).
        EXPECT_NEAR (expApprox16 (x) / exact, 1.0L, std::fabs (x) <= 3.0f ? 2.6e-4L : 5.6e-3L) << x;
        if (std::fabs (x) <= 3.0f)
        {
            EXPECT_NEAR (expApprox32 (x) / exact, 1.0L, std::fabs (x) <= 1.0f ? 7.2e-4L : 4.1e-3L) << x;
        }
    }
    EXPECT_FLOAT_EQ (expApprox16 (0.0f), 1.0f);
}

TEST (ProcessorConventions, BlockRampNeverPassesTheTarget)
{
    EXPECT_FLOAT_EQ (blockRamp (1.0f / 64.0f, 64), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (blockRamp (1.0f / 512.0f, 64), 1.0f / 512.0f) << "slower ramps are kept";
    // A step of 1 over 64 samples would overshoot, so it is cut to 1 / 64, which covers the full
    // distance in exactly one block.
    EXPECT_FLOAT_EQ (blockRamp (1.0f, 64), 1.0f / 64.0f);
    EXPECT_EQ (blockRamp (-0.5f, 64), 0.0f);
    EXPECT_EQ (blockRamp (NAN, 64), 0.0f);
    EXPECT_EQ (blockRamp (0.5f, 0), 0.0f);
}

TEST (ProcessorConventions, TruncationSaturates)
{
    EXPECT_EQ (truncateToInt32 (-2.9), -2);
    EXPECT_EQ (truncateToInt32 (2.9), 2);
    EXPECT_EQ (truncateToInt32 (1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ (truncateToInt32 (-1e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ (truncateToInt32 (NAN), 0);
    EXPECT_EQ (truncateToInt64 (1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ (truncateToInt64 (-5e9), -5000000000LL);
}

TEST (ProcessorConventions, OscillatorRangeOrdersAndClampsItsEnds)
{
    const auto range = oscillatorRange (12000.0f, 20.0f, 48000.0f, 2.3e-05f, 0.4999f);
    EXPECT_FLOAT_EQ (range.low, 20.0f);
    EXPECT_FLOAT_EQ (range.high, 12000.0f);
    // 2^32 is one full cycle of the 32-bit phase, so 20 Hz at 48 kHz advances it by about 1789570
    // per sample.
    EXPECT_FLOAT_EQ (range.incLow, 4294967296.0f * 20.0f / 48000.0f);
    EXPECT_FLOAT_EQ (range.logRange, std::log (600.0f));

    const auto clamped = oscillatorRange (0.0f, 1e9f, 48000.0f, 2.3e-05f, 0.4999f);
    // 0 Hz has no logarithm, so the low end is lifted to 1.104 Hz; the high end is cut to 23995.2
    // Hz.
    EXPECT_FLOAT_EQ (clamped.low, 2.3e-05f * 48000.0f);
    EXPECT_FLOAT_EQ (clamped.high, 0.4999f * 48000.0f);

    const auto invalid = oscillatorRange (20.0f, 200.0f, 0.0f, 2.3e-05f, 0.4999f);
    EXPECT_EQ (invalid.incLow, 0.0f);
    EXPECT_EQ (invalid.logRange, 0.0f);

    EXPECT_FLOAT_EQ (oscillatorTargetIncrement (range.incLow, range.logRange, 2.0f), oscillatorTargetIncrement (range.incLow, range.logRange, 1.0f));
    EXPECT_FLOAT_EQ (oscillatorTargetIncrement (range.incLow, range.logRange, NAN), range.incLow);
}

TEST (ProcessorConventions, PhaseResetIsAppliedOnceAndTheLastRequestWins)
{
    PhaseResetRequest request;
    phaseResetClear (request);
    std::uint32_t phase = 123;
    EXPECT_FALSE (phaseResetTake (request, phase));

    phaseResetRequest (request, 0.25f);
    phaseResetRequest (request, 0.75f);
    ASSERT_TRUE (phaseResetTake (request, phase));
    EXPECT_EQ (phase, 0xC0000000u);
    EXPECT_FALSE (phaseResetTake (request, phase)) << "applied once";

    struct Case
    {
        float x;
        std::uint32_t phase;
    };
    // Whole numbers land on phase 0 because just the fraction counts. 0.1f lies slightly above
    // 0.1, and times 2^32 it is exactly 429496736.
    for (const auto& c : { Case { 1.0f, 0u }, Case { 0.0f, 0u }, Case { 0.5f, 0x80000000u }, Case { -3.0f, 0u }, Case { 7.0f, 0u }, Case { 0.1f, 429496736u } })
    {
        phaseResetRequest (request, c.x);
        ASSERT_TRUE (phaseResetTake (request, phase));
        EXPECT_EQ (phase, c.phase) << c.x;
    }
}
