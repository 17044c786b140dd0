/*
 * Checks a stereo limiter with two working modes by its steady levels, its timing and its handling
 * of extreme input. Levels are measured by feeding a constant until the envelope followers settle,
 * and timing by driving one follower directly. Samples are processed in place, so each loop must
 * set its inputs again before every call. The remaining tests read the limiter's fields to check
 * silence, independent channels and recovery from non-finite values.
 */
#include "engine/dsp/ZARSoftClipLimiter.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
ZARSoftClipLimiter makeLimiter (int mode, float sampleRate = 48000.0f)
{
    ZARSoftClipLimiter limiter;
    limiter.prepare (sampleRate, 512.0f);
    limiter.setMode (mode);
    return limiter;
}

// The absolute value lets negative samples be measured; an input of 0 would give minus infinity.
float toDb (float x) { return 20.0f * std::log10 (std::abs (x)); }
float fromDb (float db) { return std::pow (10.0f, db / 20.0f); }

/** Output level of a steady input once the followers have settled. */
float steadyOutputDb (int mode, float inputDb)
{
    auto limiter = makeLimiter (mode);
    float left = 0.0f, right = 0.0f;

    // 96000 samples are 2 s at 48 kHz, ten times the longer attack of 0.2 s, so what is left of
    // the settling is far below the tolerance of the curve test.
    for (int i = 0; i < 96000; ++i)
    {
        left = fromDb (inputDb);
        right = -fromDb (inputDb);
        limiter.processSample (left, right);
    }

    // Opposite signs at equal magnitude must receive the same gain, so the level detection may not
    // depend on polarity.
    EXPECT_FLOAT_EQ (left, -right);
    return toDb (left);
}
} // namespace

struct CurvePoint
{
    int mode;
    float inputDb;
    float outputDb;
};

class ZARLimiterCurveTest : public ::testing::TestWithParam<CurvePoint>
{
};

TEST_P (ZARLimiterCurveTest, SteadyLevelFollowsTheStaticCurve)
{
    const auto [mode, in, out] = GetParam();
    EXPECT_NEAR (steadyOutputDb (mode, in), out, 0.01f) << "mode " << mode << " at " << in << " dB";
}

// The points fit a quadratic knee. Mode 1 at 0 dB is 6 dB into a 12 dB knee and loses 6 * 6 / 24 =
// 1.5 dB. Mode 2 at 12 dB loses 0.75 * 12 * 12 / 48 = 2.25 dB, leaving 9.75; at 36 dB it is 24 dB
// over the threshold, and 12 + 24 / 4 = 18.
INSTANTIATE_TEST_SUITE_P (
    BothModes, ZARLimiterCurveTest,
    ::testing::Values (
        // Mode 1: untouched below -6 dB, soft knee to a 0 dB ceiling.
        CurvePoint { 1, -20.0f, -20.0f }, CurvePoint { 1, -6.0f, -6.0f }, CurvePoint { 1, 0.0f, -1.5f },
        CurvePoint { 1, 6.0f, 0.0f }, CurvePoint { 1, 12.0f, 0.0f }, CurvePoint { 1, 24.0f, 0.0f },
        // Mode 2: untouched up to 0 dB, knee to 24 dB, then 4:1 above a 12 dB threshold.
        CurvePoint { 2, -10.0f, -10.0f }, CurvePoint { 2, 0.0f, 0.0f }, CurvePoint { 2, 12.0f, 9.75f },
        CurvePoint { 2, 24.0f, 15.0f }, CurvePoint { 2, 36.0f, 18.0f }));

TEST (ZARSoftClipLimiterTest, CurveIsContinuousAtTheKneeEnds)
{
    for (int mode : { 1, 2 })
    {
        const auto limiter = makeLimiter (mode);

        // The two probes lie 0.002 dB apart and the gain falls by at most 1 dB per dB of input, so
        // a larger difference means a jump at the edge.
        for (float edge : { limiter.kneeStartDb, limiter.kneeEndDb })
            EXPECT_NEAR (limiter.computeGainDb (edge - 1.0e-3f), limiter.computeGainDb (edge + 1.0e-3f), 2.0e-3f)
                << mode << " at " << edge;
    }
}

struct TimingCase
{
    int mode;
    float sampleRate;
    float attackSeconds;
};

class ZARLimiterTimingTest : public ::testing::TestWithParam<TimingCase>
{
};

// The stated times span two time constants: a rise from 0 to 1 reaches 1 - e^-2, about 0.865, and
// a fall from 1 reaches about 0.135.
TEST_P (ZARLimiterTimingTest, AttackAndReleaseCoverOneMinusEToTheMinusTwo)
{
    const auto [mode, sampleRate, attackSeconds] = GetParam();
    auto limiter = makeLimiter (mode, sampleRate);

    const auto attack = (int) std::lround (attackSeconds * sampleRate);

    for (int i = 0; i < attack; ++i)
        limiter.leftFollower.process (1.0f);

    EXPECT_NEAR (limiter.leftFollower.envelope, 1.0f - std::exp (-2.0f), 2.0e-4f);

    // Brings the envelope practically to 1 first, so that the release starts from a known level.
    for (int i = 0; i < 20 * attack; ++i)
        limiter.leftFollower.process (1.0f);

    // The release is 25 ms in both modes, 1200 samples at 48 kHz.
    const auto release = (int) std::lround (0.025f * sampleRate);

    for (int i = 0; i < release; ++i)
        limiter.leftFollower.process (0.0f);

    EXPECT_NEAR (limiter.leftFollower.envelope, std::exp (-2.0f), 2.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (ModesAndRates, ZARLimiterTimingTest,
                          ::testing::Values (TimingCase { 1, 44100.0f, 0.1f }, TimingCase { 1, 96000.0f, 0.1f },
                                             TimingCase { 2, 48000.0f, 0.2f }, TimingCase { 2, 88200.0f, 0.2f }));

TEST (ZARSoftClipLimiterTest, SilenceReadsMinus100DbWithUnityGain)
{
    auto limiter = makeLimiter (1);
    float left = 0.0f, right = 0.0f;
    limiter.processSample (left, right);
    // The level has a floor, as the logarithm of 0 would be minus infinity.
    EXPECT_EQ (limiter.leftLevelDb, -100.0f);
    EXPECT_EQ (limiter.leftGain, 1.0f);
    EXPECT_EQ (left, 0.0f);
}

TEST (ZARSoftClipLimiterTest, EnvelopeDecaysToExactZeroAfterLoudInput)
{
    auto limiter = makeLimiter (2);

    for (int i = 0; i < 5000; ++i)
    {
        float left = 100.0f, right = 1.0f;
        limiter.processSample (left, right);
    }

    for (int i = 0; i < 48000; ++i)
    {
        float left = 0.0f, right = 0.0f;
        limiter.processSample (left, right);
    }

    // One second is about 80 release time constants, after which a plain exponential decay from
    // this level would still be near 1e-33. Exactly 0 therefore requires tiny values to be cut
    // off.
    EXPECT_EQ (limiter.leftFollower.envelope, 0.0f);
    EXPECT_EQ (limiter.rightFollower.envelope, 0.0f);
    EXPECT_EQ (limiter.leftLevelDb, -100.0f);
    EXPECT_EQ (limiter.leftGain, 1.0f);
}

TEST (ZARSoftClipLimiterTest, ChannelsAreNotLinked)
{
    auto limiter = makeLimiter (1);
    float left = 0.0f, right = 0.0f;

    for (int i = 0; i < 48000; ++i)
    {
        left = 8.0f;
        right = 0.1f;
        limiter.processSample (left, right);
    }

    // 8.0 is about 18 dB, past the knee, so it is held at the 0 dB ceiling. A shared gain would
    // drag the right channel down to about 0.0125.
    EXPECT_NEAR (left, 1.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (right, 0.1f);
}

TEST (ZARSoftClipLimiterTest, ModeZeroKeepsTheLastSettings)
{
    auto limiter = makeLimiter (2);
    limiter.setMode (0);
    EXPECT_EQ (limiter.mode, 0);
    // These are the values of mode 2; switching to 0 changes only the mode among the fields
    // checked.
    EXPECT_EQ (limiter.thresholdDb, 12.0f);
    EXPECT_EQ (limiter.ratio, 4.0f);
}

TEST (ZARSoftClipLimiterTest, RecoversAfterNonFiniteInput)
{
    auto limiter = makeLimiter (1);

    // One limiter takes both bad values in turn. A follower feeds on its own previous value, so a
    // NaN kept in the envelope would spoil each later sample.
    for (float bad : { std::nanf (""), INFINITY })
    {
        float left = bad, right = bad;
        limiter.processSample (left, right);

        for (int i = 0; i < 10; ++i)
        {
            left = right = 0.5f;
            limiter.processSample (left, right);
            ASSERT_TRUE (std::isfinite (left));
        }
    }
}

TEST (ZARSoftClipLimiterTest, ProcessingDoesNotAllocate)
{
    auto limiter = makeLimiter (1);

    ScopedAllocationCounter counter;
    // Inside the counted stretch on purpose, so a mode change is measured together with the
    // processing.
    limiter.setMode (2);

    for (int i = 0; i < 2000; ++i)
    {
        // The peak of 4.0 is about 12 dB, well into the knee of mode 2, so the gain calculation
        // runs for both channels.
        float left = 4.0f * std::sin ((float) i * 0.01f), right = -left;
        limiter.processSample (left, right);
    }

    EXPECT_EQ (counter.count(), 0);
}
