/*
 * Checks a stereo fade that is started by calls and applied block by block. Runs of constant
 * samples go through it, so the output shows the gain itself. A fade-out ramps down and then holds
 * silence until a fade-in is requested, which waits for a set delay before ramping up. The tests
 * cover the exact sample of each step, requests made in an unexpected state, and preparing again
 * in mid-fade.
 */
#include "engine/dsp/ZARFunctionalFadeOut.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Output
{
    std::vector<float> left, right;
};

// Feeds 1 on the left and -1 on the right, so the left output can be read as the gain at that
// sample. The input is cut into blocks, the last one shortened to fit, and the fade carries its
// state between them and between successive calls.
Output runOnes (ZARFunctionalFadeOut& fade, int numSamples, int blockSize = 64)
{
    Output out { std::vector<float> ((size_t) numSamples, 1.0f), std::vector<float> ((size_t) numSamples, -1.0f) };

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto n = std::min (blockSize, numSamples - start);
        fade.processStereo (out.left.data() + start, out.right.data() + start, n);
    }

    return out;
}

ZARFunctionalFadeOut preparedFade (float sampleRate)
{
    ZARFunctionalFadeOut fade;
    fade.prepare (sampleRate, 512.0f);
    return fade;
}
} // namespace

struct FadeLengthCase
{
    float sampleRate;
    int length;
};

// Takes the sample rate and the expected fade length as its parameter, so each rate is reported as
// a test of its own.
class ZARFadeLengthTest : public ::testing::TestWithParam<FadeLengthCase>
{
};

// The length comes from the single-precision product: 1764 at 44.1 kHz where a
// double product of 0.04f would truncate to 1763.
TEST_P (ZARFadeLengthTest, FadeOutReachesSilenceAfterTheFloatProduct)
{
    auto fade = preparedFade (GetParam().sampleRate);
    const auto L = GetParam().length;

    fade.startFadeOut();
    // Blocks of 7 samples spread the ramp over hundreds of calls, so a position lost between calls
    // would show.
    const auto out = runOnes (fade, L + 100, 7);

    EXPECT_EQ (out.left[0], 1.0f);
    // The gain at sample n is 1 - n / L: full at sample 0, 1 / L at sample L - 1 and zero from
    // sample L on. At 44.1 kHz sample 1763 therefore still carries 1 / 1764.
    EXPECT_NEAR (out.left[1], 1.0f - 1.0f / (float) L, 1.0e-6f);
    EXPECT_NEAR (out.left[(size_t) L - 1], 1.0f / (float) L, 1.0e-7f);
    EXPECT_EQ (out.left[(size_t) L], 0.0f);
    EXPECT_EQ (out.right[(size_t) L], 0.0f);
    EXPECT_TRUE (fade.fadeOutFinished);
    EXPECT_TRUE (fade.isSilent());
}

INSTANTIATE_TEST_SUITE_P (Rates, ZARFadeLengthTest,
                          ::testing::Values (FadeLengthCase { 44100.0f, 1764 }, FadeLengthCase { 48000.0f, 1920 },
                                             FadeLengthCase { 88200.0f, 3528 }, FadeLengthCase { 96000.0f, 3840 }));

TEST (ZARFunctionalFadeOutTest, IdleLeavesSamplesUntouched)
{
    auto fade = preparedFade (44100.0f);
    const auto out = runOnes (fade, 5000);

    for (auto v : out.left)
        ASSERT_EQ (v, 1.0f);
}

TEST (ZARFunctionalFadeOutTest, FinishedFadeOutStaysSilentIndefinitely)
{
    auto fade = preparedFade (44100.0f);
    fade.startFadeOut();
    // 2000 samples take the fade past its 1764-sample end, so the next run begins in silence.
    runOnes (fade, 2000);
    const auto out = runOnes (fade, 100000, 512);

    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_EQ (out.left[i], 0.0f) << i;
}

TEST (ZARFunctionalFadeOutTest, FadeInWaitsForTheLatencyThenRamps)
{
    auto fade = preparedFade (44100.0f);
    fade.fadeInDelaySamples = 1000;
    fade.startFadeOut();
    runOnes (fade, 2000);

    fade.startFadeIn();
    const auto out = runOnes (fade, 4000, 100);

    // The delay covers 1000 samples and the ramp's own first value is also zero, so samples 0 to
    // 1000 are silent. The ramp then gives k / 1764 at sample 1000 + k and reaches full gain at
    // 2764.
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ (out.left[(size_t) i], 0.0f) << i;

    for (int k = 1; k <= 1763; ++k)
        ASSERT_FLOAT_EQ (out.left[(size_t) (1000 + k)], (float) k / 1764.0f) << k;

    for (int i = 2764; i < 4000; ++i)
        ASSERT_EQ (out.left[(size_t) i], 1.0f) << i;

    // A completed fade-in returns to the idle state and clears the finished mark of the fade-out.
    EXPECT_TRUE (fade.isIdle());
    EXPECT_FALSE (fade.fadeOutFinished);
}

// After 500 samples the gain is down to about 0.72, yet a second request starts the ramp again
// from 1 instead of continuing from there.
TEST (ZARFunctionalFadeOutTest, FadeOutDuringFadeOutRestartsFromFullGain)
{
    auto fade = preparedFade (44100.0f);
    fade.startFadeOut();
    runOnes (fade, 500);
    fade.startFadeOut();
    const auto out = runOnes (fade, 2);
    EXPECT_EQ (out.left[0], 1.0f);
    EXPECT_FLOAT_EQ (out.left[1], 1.0f - 1.0f / 1764.0f);
}

// A request made in silence must be ignored: restarting the ramp would let the first sample
// through at full gain.
TEST (ZARFunctionalFadeOutTest, FadeOutWhileSilentChangesNothing)
{
    auto fade = preparedFade (44100.0f);
    fade.startFadeOut();
    runOnes (fade, 2000);
    fade.startFadeOut();
    EXPECT_TRUE (fade.isSilent());
    EXPECT_EQ (runOnes (fade, 1).left[0], 0.0f);
}

// Without a fade-out before it, a fade-in has nothing to undo; starting it anyway would cut
// running audio to zero.
TEST (ZARFunctionalFadeOutTest, FadeInWhileIdleChangesNothing)
{
    auto fade = preparedFade (44100.0f);
    fade.startFadeIn();
    EXPECT_TRUE (fade.isIdle());
    EXPECT_EQ (runOnes (fade, 1).left[0], 1.0f);
}

// The fade-out is left at a gain of about 0.94 and the output falls straight to zero. It stays
// there for the 10 delay samples and the ramp's first value, then rises by 1 / 1764.
TEST (ZARFunctionalFadeOutTest, FadeInDuringFadeOutDropsToSilenceForTheDelay)
{
    auto fade = preparedFade (44100.0f);
    fade.fadeInDelaySamples = 10;
    fade.startFadeOut();
    runOnes (fade, 100);
    fade.startFadeIn();

    const auto out = runOnes (fade, 12);

    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ (out.left[(size_t) i], 0.0f) << i;

    EXPECT_FLOAT_EQ (out.left[11], 1.0f / 1764.0f);
    EXPECT_FALSE (fade.fadeOutFinished);
}

TEST (ZARFunctionalFadeOutTest, PrepareKeepsTheFadeState)
{
    auto fade = preparedFade (44100.0f);
    fade.startFadeOut();
    runOnes (fade, 100);
    fade.prepare (48000.0f, 256.0f);
    // The position stays at 100 samples even though the new rate makes the fade longer.
    EXPECT_EQ (fade.position, 100);
    EXPECT_TRUE (fade.stateChangeActive);
}

TEST (ZARFunctionalFadeOutTest, ProcessingDoesNotAllocate)
{
    auto fade = preparedFade (44100.0f);
    float left[256] = {}, right[256] = {};

    ScopedAllocationCounter counter;
    fade.startFadeOut();

    // Twenty blocks are 5120 samples, so the count covers the whole 1764-sample ramp and the
    // silence after it.
    for (int i = 0; i < 20; ++i)
        fade.processStereo (left, right, 256);

    fade.startFadeIn();

    for (int i = 0; i < 20; ++i)
        fade.processStereo (left, right, 256);

    EXPECT_EQ (counter.count(), 0);
}
