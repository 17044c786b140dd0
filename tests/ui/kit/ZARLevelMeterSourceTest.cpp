/*
 * Feeds amplitudes to a level meter source one frame at a time and compares its decibel levels,
 * peaks, smoothing and clip fade with values worked out separately. The tests store left and right
 * amplitudes in the node's meter values, then call update() for a frame of simulated time. The
 * frame rate index on the services sets the time step, so it is chosen before the frames it
 * applies to. State carries over between frames, and reset() starts a new run.
 */
#include "constants/ZARConstants.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARVeloxenNode.h"
#include "engine/graph/GraphTestProcessors.h"
#include "ui/kit/KitTestServices.h"
#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARLevelMeterSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
class LevelMeterServices : public KitTestServices
{
public:
    LevelMeterServices() { sessionInfo = &session; }
    juce::AudioProcessor* getAudioProcessor() override { return &host; }

    veloxen::test::GraphTestProcessor host { 2, 2 };
    ZARSessionInfo session { this };
};

// The ballistics written out independently, one side, for the expected values.
struct ReferenceSide
{
    // A timer of 1 means that no fade is running, so a side that has never clipped keeps its alpha
    // at 0.
    float level = -60.0f, peak = -60.0f, smoothed = 0.0f, clipAlpha = 0.0f, clipTimer = 1.0f;

    // Rising goes halfway to the target in one step, whatever dt is. Falling moves by rate * dt
    // but never past the midpoint: with target -60, rate -90 and dt 1/60, -10 falls to -11.5,
    // while -59 stops at -59.5 because -60.5 would overshoot.
    static float ballistic (float target, float x, float rate, float dt)
    {
        const float mid = (target + x) / 2.0f;
        return x <= mid ? mid : std::max (x + rate * dt, mid);
    }

    void step (float v, float dt)
    {
        // Returns before the smoothing, so smoothed keeps its value from before the clip and the
        // next frame continues from there. The timer starts at dt, not 0, which makes the next
        // frame's alpha 1 - dt.
        if (v >= 1.0f)
        {
            clipAlpha = 1.0f;
            clipTimer = dt;
            level = peak = 0.0f;
            return;
        }
        // Alpha is taken before the timer moves on. Once the timer reaches 1 the block is skipped
        // and the last alpha stays.
        if (clipTimer < 1.0f)
        {
            clipAlpha = std::clamp (1.0f - clipTimer, 0.0f, 1.0f);
            clipTimer += dt;
        }
        smoothed = (v + smoothed) / 2.0f;
        const float target = smoothed > 0.0f ? std::max (20.0f * std::log10 (smoothed), -60.0f) : -60.0f;
        level = std::clamp (ballistic (target, level, -90.0f, dt), -60.0f, 0.0f);
        peak = std::clamp (ballistic (target, peak, -45.0f, dt), -60.0f, 0.0f);
    }
};

class ZARLevelMeterSourceTest : public ::testing::Test
{
protected:
    void SetUp() override { source.setValueNames (&node, ZARMeterNames::outputAmpLeft, ZARMeterNames::outputAmpRight); }

    // Both names must exist on the node, since getMeterValue gives null for a name it does not
    // have.
    void publish (float left, float right)
    {
        node.getMeterValue (ZARMeterNames::outputAmpLeft)->store (left);
        node.getMeterValue (ZARMeterNames::outputAmpRight)->store (right);
    }

    // Comes first because the other three are built with its address, and members are destroyed in
    // reverse order.
    LevelMeterServices services;
    ZARVeloxenNode node { &services };
    ZARComponent owner { &services };
    ZARLevelMeterSource source { &services, &owner };
};

std::vector<float> sequence (std::initializer_list<std::pair<float, int>> runs)
{
    std::vector<float> values;
    for (const auto& [value, frames] : runs)
        values.insert (values.end(), (size_t) frames, value);
    return values;
}
} // namespace

TEST_F (ZARLevelMeterSourceTest, SequencesAtEveryFrameRateFollowTheBallistics)
{
    struct Case
    {
        const char* name;
        std::vector<float> left, right;
    };
    const std::vector<Case> cases {
        { "silence", sequence ({ { 0.0f, 40 } }), sequence ({ { 0.0f, 40 } }) },
        { "steady level", sequence ({ { 0.5f, 60 } }), sequence ({ { 0.1f, 60 } }) },
        { "full-scale clip", sequence ({ { 0.3f, 5 }, { 1.0f, 3 }, { 0.3f, 80 } }), sequence ({ { 1.2f, 1 }, { 0.0f, 80 } }) },
        { "release", sequence ({ { 0.9f, 30 }, { 0.0f, 200 } }), sequence ({ { 0.25f, 30 }, { 0.001f, 200 } }) },
    };

    for (int rateIndex : { 0, 1, 2 })
    {
        services.setFrameRateIndex (rateIndex);
        const float dt = (float) (services.settings.getFrameIntervalMs() / 1000.0);
        for (const auto& c : cases)
        {
            source.reset();
            ReferenceSide left, right;
            for (size_t frame = 0; frame < c.left.size(); ++frame)
            {
                // The right sequence may be shorter, as in the clip case with 88 frames left and
                // 81 right; the rest is silence.
                const float r = frame < c.right.size() ? c.right[frame] : 0.0f;
                publish (c.left[frame], r);
                source.update();
                left.step (c.left[frame], dt);
                right.step (r, dt);

                const auto where = juce::String (c.name) + " rate " + juce::String (rateIndex) + " frame " + juce::String ((int) frame);
                ASSERT_FLOAT_EQ (source.leftLevelDb, left.level) << where;
                ASSERT_FLOAT_EQ (source.leftPeakDb, left.peak) << where;
                ASSERT_FLOAT_EQ (source.leftClipAlpha, left.clipAlpha) << where;
                ASSERT_FLOAT_EQ (source.rightLevelDb, right.level) << where;
                ASSERT_FLOAT_EQ (source.rightPeakDb, right.peak) << where;
                ASSERT_FLOAT_EQ (source.rightClipAlpha, right.clipAlpha) << where;
            }
        }
    }
}

TEST_F (ZARLevelMeterSourceTest, SteadyHalfLevelRisesHalfwayAndFullScaleClips)
{
    services.setFrameRateIndex (2);
    publish (0.5f, 1.0f);

    // Smoothing averages 0.5 with the previous value, starting from 0. The first level is halfway
    // from -60 to 20 * log10 (0.25) = -12.04, so -36.02; the second is halfway from there to
    // -8.52, so -22.27.
    const float expectedSmoothed[] = { 0.25f, 0.375f, 0.4375f };
    const float expectedLevel[] = { -36.02f, -22.27f, -14.73f, -10.65f };
    for (int frame = 0; frame < 4; ++frame)
    {
        source.update();
        if (frame < 3)
        {
            EXPECT_FLOAT_EQ (source.leftSmoothed, expectedSmoothed[frame]);
        }
        EXPECT_NEAR (source.leftLevelDb, expectedLevel[frame], 0.01f) << frame;
    }

    EXPECT_EQ (source.rightLevelDb, 0.0f) << "exactly 1.0 clips";
    EXPECT_EQ (source.rightPeakDb, 0.0f);
    EXPECT_EQ (source.rightClipAlpha, 1.0f);
    EXPECT_EQ (source.rightSmoothed, 0.0f) << "a clipping frame leaves the smoothing alone";
}

TEST_F (ZARLevelMeterSourceTest, SilenceAfterFullScaleFallsAtTheReleaseRates)
{
    services.setFrameRateIndex (2);
    publish (1.0f, 1.0f);
    source.update();
    publish (0.0f, 0.0f);

    // The clipping frame left the smoothing at 0, so the target is -60 at once. At 60 frames per
    // second the level falls 90 / 60 = 1.5 dB a frame and the peak 45 / 60 = 0.75. Ten frames stay
    // clear of the end of the fall, where the midpoint limit shortens the steps.
    float lastLevel = source.leftLevelDb, lastPeak = source.leftPeakDb;
    for (int frame = 0; frame < 10; ++frame)
    {
        source.update();
        EXPECT_NEAR (lastLevel - source.leftLevelDb, 1.5f, 1.0e-4f) << frame;
        EXPECT_NEAR (lastPeak - source.leftPeakDb, 0.75f, 1.0e-4f) << frame;
        lastLevel = source.leftLevelDb;
        lastPeak = source.leftPeakDb;
    }
    for (int frame = 0; frame < 200; ++frame)
        source.update();
    EXPECT_EQ (source.leftLevelDb, -60.0f);
    EXPECT_EQ (source.leftPeakDb, -60.0f);
}

TEST_F (ZARLevelMeterSourceTest, ClipMarkerFadesOverASecondAndTheLastAlphaStays)
{
    // 15 frames per second: 1, 1 - 1/15, ... down to about 1/15, which stays.
    services.setFrameRateIndex (0);
    publish (1.0f, 0.0f);
    source.update();
    EXPECT_EQ (source.leftClipAlpha, 1.0f);

    publish (0.0f, 0.0f);
    std::vector<float> alphas;
    for (int frame = 0; frame < 30; ++frame)
    {
        source.update();
        alphas.push_back (source.leftClipAlpha);
    }
    EXPECT_NEAR (alphas[0], 1.0f - 1.0f / 15.0f, 1.0e-5f);
    EXPECT_NEAR (alphas[1], 1.0f - 2.0f / 15.0f, 1.0e-5f);
    const float last = alphas.back();
    EXPECT_NEAR (last, 1.0f / 15.0f, 1.0e-3f);
    EXPECT_EQ (alphas[20], last);
    EXPECT_GE (source.leftClipTimer, 1.0f);

    // 60 frames per second: the last alpha is practically 0.
    services.setFrameRateIndex (2);
    source.reset();
    publish (1.0f, 0.0f);
    source.update();
    publish (0.0f, 0.0f);
    for (int frame = 0; frame < 120; ++frame)
        source.update();
    // The remainder is at most about 1 / 60 = 0.017, and above 0 because alpha is only computed
    // while the timer is below 1.
    EXPECT_LT (source.leftClipAlpha, 0.02f);
    EXPECT_GT (source.leftClipAlpha, 0.0f);
}

TEST_F (ZARLevelMeterSourceTest, WithoutANodeNothingChanges)
{
    // Has no node, as setValueNames is not called on it. The flag and level are moved off their
    // reset values so that a stray write would show.
    ZARLevelMeterSource detached { &services, &owner };
    detached.needsRepaint = false;
    detached.leftLevelDb = -20.0f;
    detached.update();
    EXPECT_FALSE (detached.needsRepaint);
    EXPECT_EQ (detached.leftLevelDb, -20.0f);
}

TEST_F (ZARLevelMeterSourceTest, UnknownNamesReadAsSilenceAndAreNotAdded)
{
    source.setValueNames (&node, "NO_SUCH_METER", ZARMeterNames::outputAmpRight);
    // The node's left value does become 0.9, but the source looks up the unknown name for that
    // side, so only the right rises.
    publish (0.9f, 0.9f);
    for (int frame = 0; frame < 5; ++frame)
        source.update();
    EXPECT_EQ (source.leftLevelDb, -60.0f);
    EXPECT_GT (source.rightLevelDb, -60.0f);
    EXPECT_EQ (node.getMeterValue ("NO_SUCH_METER"), nullptr);

    source.reset();
    EXPECT_TRUE (source.needsRepaint);
    EXPECT_EQ (source.rightLevelDb, -60.0f);
    EXPECT_EQ (source.rightClipTimer, 1.0f);
}

TEST_F (ZARLevelMeterSourceTest, AudioThreadPublishingWhileUpdateRuns)
{
    // Run under ThreadSanitizer: the audio side stores the node's meters while the message thread reads.
    std::atomic<bool> running { true };
    std::thread audio ([this, &running]
                       {
                           // phase stays in [0, 1), so the left side never clips, while the right
                           // gets 1 - phase and may reach 1.
                           float phase = 0.0f;
                           while (running.load())
                           {
                               phase = std::fmod (phase + 0.01f, 1.0f);
                               publish (phase, 1.0f - phase);
                           } });

    for (int frame = 0; frame < 20000; ++frame)
        source.update();
    // The flag has to drop before join(), or the loop would never end.
    running = false;
    audio.join();

    EXPECT_GE (source.leftLevelDb, -60.0f);
    EXPECT_LE (source.leftLevelDb, 0.0f);
}
