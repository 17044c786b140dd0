/*
 * Checks an eight-lane diffuser, both one stage at a time and as a complete stereo processor.
 * Stage tests feed lanes directly and look at delay, gain and energy; the others prepare the whole
 * diffuser, run left and right samples through it and check spreading, resetting and allocation.
 * Delay lines must exist before audio is delayed: a stage gets them from allocateLines, the
 * diffuser from prepare.
 */
#include "engine/dsp/ZARFixedDiffuser.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace
{
constexpr int numLanes = ZARDiffuserStage::numLanes;

// Gives the eight lanes the same requested length, for tests where the individual line sizes do
// not matter.
void allocateEqual (ZARDiffuserStage& stage, float length)
{
    float lengths[numLanes];
    std::fill (std::begin (lengths), std::end (lengths), length);
    stage.allocateLines (lengths);
}

/** Delay of one lane, measured as the centroid of its impulse response as
    seen on output lane 1 (which sums every delayed lane). */
struct LaneResponse
{
    double centroid = 0.0;
    double sum = 0.0;
};

// Clears the stage, sends one impulse into the chosen lane and averages the output times weighted
// by their level. Interpolation splits a fractional delay over neighbouring samples and the
// average recovers the fraction: 0.25 at time 10 and 0.75 at time 11 give 10.75. The length must
// exceed the delay, or nothing arrives and the division is by zero.
LaneResponse measureLane (ZARDiffuserStage& stage, int lane, float scale, int length)
{
    stage.clear();
    LaneResponse r;

    for (int t = 0; t < length; ++t)
    {
        float lanes[numLanes] = {};

        if (t == 0)
            lanes[lane] = 1.0f;

        stage.process (lanes, scale);
        r.sum += lanes[1];
        r.centroid += (double) t * lanes[1];
    }

    r.centroid /= r.sum;
    return r;
}
} // namespace

TEST (ZARFixedDiffuserTest, StageZeroLaneDelaysFollowTheSize)
{
    ZARFixedDiffuser diffuser;
    diffuser.prepare (44100.0f, 512.0f);
    EXPECT_FLOAT_EQ (diffuser.size().getCurrentValue(), 8820.0f);

    const auto scale = diffuser.stageScales[0] * 8820.0f;
    auto& stage = diffuser.stages[0];

    for (int lane = 0; lane < numLanes; ++lane)
    {
        // With the size at 8820 the stage's scale is 8820 / 7 = 1260 samples, so 1400 samples
        // leave room for a lane whose ratio is 1.
        const auto r = measureLane (stage, lane, scale, 1400);
        const auto expectedDelay = 8820.0 / 7.0 * stage.ratios[lane];

        // A delay of one sample reads the sample just written.
        EXPECT_NEAR (r.centroid + 1.0, expectedDelay, 1.0e-3) << lane;
        // The gain is 1 / sqrt(8), the share that keeps the energy when one lane is spread equally
        // over eight.
        EXPECT_NEAR (r.sum, 0.35355338, 1.0e-6) << lane;
    }

    // The first ratio is about 2 / 19, and 1260 * 2 / 19 = 132.63.
    EXPECT_NEAR (8820.0 / 7.0 * stage.ratios[0], 132.6, 0.05);
}

TEST (ZARFixedDiffuserTest, DelaysBelowOneSampleReadAsOne)
{
    ZARDiffuserStage stage;
    allocateEqual (stage, 16.0f);

    // A scale of zero asks for no delay at all. Since the delay is raised to one sample, the
    // impulse written by this call comes out of the same call.
    float lanes[numLanes] = { 0, 0, 0, 1, 0, 0, 0, 0 };
    stage.process (lanes, 0.0f);
    EXPECT_FLOAT_EQ (lanes[1], 0.35355338f);
}

TEST (ZARFixedDiffuserTest, StageKeepsEnergy)
{
    ZARDiffuserStage stage;
    allocateEqual (stage, 512.0f);

    // Whole-sample delays (2, 3, 5 ... 19 times 10), so interpolation loses nothing.
    const float scale = 190.0f;
    std::mt19937 rng (7);
    std::normal_distribution<float> dist;
    double energyIn = 0.0, energyOut = 0.0;

    for (int t = 0; t < 3000; ++t)
    {
        float lanes[numLanes] = {};

        // Noise stops after 2000 samples and the last 1000 are silent, so the longest delay of 190
        // samples drains and its energy is counted in the output.
        if (t < 2000)
            for (auto& x : lanes)
            {
                x = dist (rng);
                energyIn += (double) x * x;
            }

        stage.process (lanes, scale);

        for (auto x : lanes)
            energyOut += (double) x * x;
    }

    EXPECT_NEAR (energyOut / energyIn, 1.0, 1.0e-5);
}

// With silence on the right input, energy found there can only have crossed over from the left.
TEST (ZARFixedDiffuserTest, LeftOnlyImpulseReachesTheRight)
{
    ZARFixedDiffuser diffuser;
    diffuser.prepare (44100.0f, 512.0f);
    diffuser.reset();

    double rightEnergy = 0.0;

    for (int t = 0; t < 44100; ++t)
    {
        float left = t == 0 ? 1.0f : 0.0f, right = 0.0f;
        diffuser.processStereo (left, right);
        rightEnergy += (double) right * right;
    }

    EXPECT_GT (rightEnergy, 1.0e-3);
}

// A reset zeroes only what was written since the last one; a re-prepare at the same rate keeps the lines
// and leaves the zeroing to the reset that follows it. 200000 samples wrap every lane, 20000 only the short ones.
TEST (ZARFixedDiffuserTest, ResetGivesExactZeros)
{
    for (const auto& [samplesBefore, reprepare] : { std::pair { 20000, false }, std::pair { 200000, false }, std::pair { 20000, true } })
    {
        ZARFixedDiffuser diffuser;
        diffuser.prepare (48000.0f, 512.0f);

        std::mt19937 rng (11);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

        for (int t = 0; t < samplesBefore; ++t)
        {
            float left = dist (rng), right = dist (rng);
            diffuser.processStereo (left, right);
        }

        if (reprepare)
            diffuser.prepare (48000.0f, 256.0f);

        // The third case checks that audio from before the second prepare is still erased here.
        diffuser.reset();

        for (int t = 0; t < 48000; ++t)
        {
            float left = 0.0f, right = 0.0f;
            diffuser.processStereo (left, right);
            // The comparison is exact, so even a tiny leftover sample in a line that the silence
            // reads back will fail.
            ASSERT_EQ (left, 0.0f) << t << ", after " << samplesBefore << (reprepare ? ", re-prepared" : "");
            ASSERT_EQ (right, 0.0f) << t;
        }
    }
}

TEST (ZARFixedDiffuserTest, LinesArePowersOfTwoLongEnoughForTheirDelays)
{
    ZARFixedDiffuser diffuser;
    diffuser.prepare (44100.0f, 512.0f);

    // The longest lanes need 37801 and 151201 samples at 44.1 kHz.
    EXPECT_EQ (diffuser.stages[0].lineLength[7], 65536);
    EXPECT_EQ (diffuser.stages[2].lineLength[7], 262144);

    // A power of two shares no bit with the mask one below it, as in 65536 & 65535 = 0, which lets
    // a position wrap with a single AND.
    for (const auto& stage : diffuser.stages)
        for (int i = 0; i < numLanes; ++i)
            EXPECT_EQ (stage.lineLength[i] & stage.lineMask[i], 0);
}

// No prepare is called, so there are no lines to run through and the input must come back exactly.
TEST (ZARFixedDiffuserTest, UnpreparedDiffuserPassesAudioUntouched)
{
    ZARFixedDiffuser diffuser;
    float left = 0.5f, right = -0.25f;
    diffuser.processStereo (left, right);
    EXPECT_EQ (left, 0.5f);
    EXPECT_EQ (right, -0.25f);
}

TEST (ZARFixedDiffuserTest, ProcessingAndResetDoNotAllocate)
{
    ZARFixedDiffuser diffuser;
    diffuser.prepare (96000.0f, 512.0f);

    // Counting starts after prepare, which is where the lines are set up. The new size target then
    // makes the delays move while the loop is being counted.
    ScopedAllocationCounter counter;
    diffuser.size().setTargetValue (5000.0f);

    for (int t = 0; t < 5000; ++t)
    {
        float left = 0.1f, right = -0.1f;
        diffuser.processStereo (left, right);
    }

    diffuser.reset();
    EXPECT_EQ (counter.count(), 0);
}
