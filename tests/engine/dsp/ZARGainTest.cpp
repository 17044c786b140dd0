/*
 * Checks a stereo gain that is set in decibels, smooths its changes and fades to true silence at
 * the bottom of its range. The helpers feed samples of size 1, so the output is the gain itself. A
 * value set as current and target applies at once, while a target alone starts a ramp whose length
 * depends on the sample rate. The last test holds block processing to the same results as
 * processing sample by sample.
 */
#include "engine/dsp/ZARGain.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Sets the value without a ramp, so a single sample already shows the final gain. The opposite
// signs of the inputs let one comparison prove that both channels get the same gain.
float settledGain (float db)
{
    ZARGain gain;
    gain.prepare (48000.0f, 512.0f);
    gain.gainDb().setCurrentAndTargetValue (db);

    float left = 1.0f, right = -1.0f;
    gain.processSample (left, right);
    EXPECT_EQ (left, -right);
    return left;
}

// Counts samples, starting at 1, until the output first equals the target, or returns -1 if 9999
// are not enough. The ramping flag must be up on each sample before that and down on the one that
// lands.
int samplesUntilSettled (float sampleRate)
{
    ZARGain gain;
    gain.prepare (sampleRate, 512.0f);
    gain.gainDb().setCurrentAndTargetValue (0.0f);
    gain.gainDb().setTargetValue (-12.0f);

    // The loop compares for exact equality, so this expression must round to the same float as the
    // settled gain; here it is about 0.251.
    const auto target = std::pow (10.0f, -12.0f * 0.05f);

    for (int n = 1; n < 10000; ++n)
    {
        float left = 1.0f, right = 1.0f;
        gain.processSample (left, right);

        if (left == target)
        {
            EXPECT_FALSE (gain.isRamping);
            return n;
        }

        EXPECT_TRUE (gain.isRamping);
    }

    return -1;
}
} // namespace

TEST (ZARGainTest, FollowsDecibelsDownToTheFadeStart)
{
    for (float db : { 12.0f, 0.0f, -6.0f, -24.0f, -48.0f })
        EXPECT_FLOAT_EQ (settledGain (db), std::pow (10.0f, db / 20.0f)) << db;
}

TEST (ZARGainTest, FadesToSilenceBetweenFadeStartAndFloor)
{
    // -54 lies midway between -48, where the plain decibel law still holds, and -60, where the
    // gain is zero. The plain gain of about 0.002 is therefore halved.
    EXPECT_FLOAT_EQ (settledGain (-54.0f), 0.5f * std::pow (10.0f, -54.0f / 20.0f));
    EXPECT_EQ (settledGain (-60.0f), 0.0f);
}

// Carried on below the floor, the fade factor would be (60 - 70) / 12 = -0.83 and flip the signal,
// so it has to stop at zero.
TEST (ZARGainTest, BelowTheFloorStaysSilentInsteadOfInverting)
{
    EXPECT_EQ (settledGain (-70.0f), 0.0f);
}

TEST (ZARGainTest, UnsetParameterReadsOneDecibelAfterPrepare)
{
    ZARGain gain;
    gain.prepare (44100.0f, 64.0f);
    float left = 1.0f, right = 1.0f;
    gain.processSample (left, right);
    // One decibel is 10 to the power 1 / 20, a gain of about 1.122.
    EXPECT_FLOAT_EQ (left, std::pow (10.0f, 0.05f));
}

struct GainRampCase
{
    float sampleRate;
    int samples;
};

class ZARRampLengthTest : public ::testing::TestWithParam<GainRampCase>
{
};

// The length is the floor of a double product with a single-precision
// constant just under 256/44100: 255 at 44.1 kHz, not 256.
TEST_P (ZARRampLengthTest, RampTakesFloorOfDoubleProduct)
{
    // The length is checked twice: as heard in the output and as reported by the shared base
    // class.
    EXPECT_EQ (samplesUntilSettled (GetParam().sampleRate), GetParam().samples);
    EXPECT_EQ (ZARDSPBase<1>::getRampLength (GetParam().sampleRate), GetParam().samples);
}

INSTANTIATE_TEST_SUITE_P (Rates, ZARRampLengthTest,
                          ::testing::Values (GainRampCase { 44100.0f, 255 }, GainRampCase { 48000.0f, 278 },
                                             GainRampCase { 88200.0f, 511 }, GainRampCase { 96000.0f, 557 }));

TEST (ZARGainTest, RampIsLinearInDecibels)
{
    ZARGain gain;
    gain.prepare (44100.0f, 512.0f);
    gain.gainDb().setCurrentAndTargetValue (0.0f);
    gain.gainDb().setTargetValue (-20.0f);

    float left = 1.0f, right = 1.0f;

    for (int i = 0; i < 51; ++i)
    {
        // The inputs go back to 1 before each sample, so the final value is the gain of that
        // sample and not a product of 51 gains.
        left = right = 1.0f;
        gain.processSample (left, right);
    }

    // 51 of 255 samples are one fifth of the ramp, so the level is -4 dB. A ramp that was linear
    // in gain would be at 0.82, about -1.7 dB.
    EXPECT_NEAR (20.0f * std::log10 (left), -20.0f * 51.0f / 255.0f, 1.0e-3f);
}

TEST (ZARGainTest, ProcessingDoesNotAllocate)
{
    ZARGain gain;
    gain.prepare (48000.0f, 512.0f);
    gain.gainDb().setCurrentAndTargetValue (0.0f);

    ScopedAllocationCounter counter;
    gain.gainDb().setTargetValue (-30.0f);

    // 1000 samples cover the 278-sample ramp at 48 kHz and the resting gain after it.
    for (int i = 0; i < 1000; ++i)
    {
        float left = 0.5f, right = 0.5f;
        gain.processSample (left, right);
    }

    EXPECT_EQ (counter.count(), 0);
}

// A block runs exactly as its samples would one by one: ramps and gains set
// at once reach the signal whatever the isRamping flag says, and a resting
// gain is a plain multiply.
TEST (ZARGainTest, ProcessBlockMatchesProcessSample)
{
    struct Case
    {
        float from, to;
        bool atOnce;
    };

    // The cases are a ramp, a jump without a ramp and a gain that stays where it is.
    for (const auto& c : { Case { 0.0f, -12.0f, false }, Case { 0.0f, 6.0f, true }, Case { -3.0f, -3.0f, false } })
    {
        ZARGain bySample, byBlock;

        for (auto* g : { &bySample, &byBlock })
        {
            g->prepare (48000.0f, 512.0f);
            g->gainDb().setCurrentAndTargetValue (c.from);
            float l = 1.0f, r = 1.0f;
            // One sample is run at the old value first, so the change meets a gain that has
            // already been in use.
            g->processSample (l, r);

            if (c.atOnce)
                g->gainDb().setCurrentAndTargetValue (c.to);
            else
                g->gainDb().setTargetValue (c.to);

            g->isRamping = false; // an owner that forgot to raise it
        }

        // The 278-sample ramp ends 22 samples into the second block of 256, so that block holds
        // both moving and resting gain.
        for (int block = 0; block < 4; ++block)
        {
            std::vector<float> left (256), right (256);

            for (size_t i = 0; i < left.size(); ++i)
                left[i] = right[i] = 0.5f;

            auto expectedLeft = left, expectedRight = right;

            for (size_t i = 0; i < left.size(); ++i)
                bySample.processSample (expectedLeft[i], expectedRight[i]);

            byBlock.processBlock (left.data(), right.data(), (int) left.size());
            EXPECT_EQ (left, expectedLeft) << c.to << " block " << block;
            EXPECT_EQ (right, expectedRight) << c.to << " block " << block;
            EXPECT_EQ (byBlock.isRamping, bySample.isRamping);
        }
    }
}
