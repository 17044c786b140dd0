/*
 * Renders a segment envelope and checks both the curve and the state left behind. A test sets
 * shape, level, time and successor of its segments, posts a gate and renders; the gate takes
 * effect at the next render, and the state carries from one render to the next. Time settings from
 * 0 to 1 map exponentially between the shortest and longest duration, so several tests use
 * logarithms to ask for a given number of samples. Changing the chain of segments posts a stop, so
 * the start gate has to come after that setup.
 */
#include "dsp_routines/SegmentEnvelope.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Pairs envelopeInit with envelopeFree, so an early return from a failed assertion still frees the
// envelope. env is public because the tests read its state and call the envelope functions on it
// directly.
struct Envelope
{
    SegmentEnvelope env;
    Envelope (float maxTime, float minTime, int segments) { envelopeInit (env, maxTime, minTime, segments); }
    ~Envelope() { envelopeFree (env); }

    // segment keeps its default of 0 for settings of the envelope as a whole, such as the velocity
    // sensitivity and the release segment.
    void set (int which, float x, int segment = 0) { envelopeSetParam (env, which, x, segment); }

    // Renders in blocks of at most 64 samples, so a longer segment spans several calls and its
    // progress has to carry over: 100 samples become calls of 64 and 36.
    std::vector<float> render (int count, float timeMod = 0.0f, float velocity = 1.0f)
    {
        std::vector<float> out ((size_t) count);
        for (int start = 0; start < count; start += 64)
            envelopeRender (env, out.data() + start, std::min (64, count - start), timeMod, velocity);
        return out;
    }
};

// Gives the first position if the largest value occurs more than once.
size_t indexOfMax (const std::vector<float>& x) { return (size_t) (std::max_element (x.begin(), x.end()) - x.begin()); }
} // namespace

TEST (SegmentEnvelope, SegmentDurationsFollowTheExponentialTimeMapping)
{
    struct Case
    {
        float maxTime, minTime, time, timeModControl, timeMod;
    };
    for (const auto& c : { Case { 48000, 1, 0.0f, 0, 0 }, Case { 48000, 1, 0.5f, 0, 0 }, Case { 48000, 1, 1.0f, 0, 0 },
                           Case { 48000, 1, 0.25f, 0, 0 }, Case { 1000, 10, 0.7f, 0, 0 }, Case { 1000, 10, 0.2f, 0.5f, 1.0f },
                           Case { 1000, 10, 0.2f, -1.0f, 0.5f }, Case { 10, 1000, 0.5f, 0, 0 } })
    {
        // A linear rise to 1 followed by a linear fall: the peak marks the end of the first segment.
        Envelope e (c.maxTime, c.minTime, 3);
        e.set (envelopeShape, segmentLinear, 0);
        e.set (envelopeLevel, 1.0f, 0);
        e.set (envelopeTime, c.time, 0);
        e.set (envelopeTimeMod, c.timeModControl, 0);
        e.set (envelopeNextSegment, 1, 0);
        e.set (envelopeShape, segmentLinear, 1);
        e.set (envelopeLevel, -1.0f, 1);
        envelopeGate (e.env, envelopeGateStart);
        // Longer than the longest segment, 48000 samples, so the peak lies inside the output.
        const auto out = e.render (60000, c.timeMod);

        const float minT = std::min (c.maxTime, c.minTime), maxT = std::max (c.maxTime, c.minTime);
        // With limits 10 and 1000, time 0.2 plus 0.5 * 1.0 gives 0.7, and 10 * 100^0.7 is about
        // 251 samples; 0.2 - 1.0 * 0.5 clamps to 0 and gives 10. Limits passed the other way round
        // count as sorted, so time 0.5 gives 100.
        const double d = std::clamp (c.time + c.timeModControl * c.timeMod, 0.0f, 1.0f);
        const double expected = std::max (1.0, std::round (minT * std::pow (maxT / minT, d)));
        // A segment of N samples reaches its level on sample N - 1, hence the + 1. The bound is
        // half a sample up to a length of about 166 and 0.3 percent beyond, which is 144 samples
        // at 48000.
        EXPECT_NEAR ((double) indexOfMax (out) + 1.0, expected, std::max (0.5, 3e-3 * expected)) << c.time << " " << c.maxTime;
        EXPECT_NEAR (out[indexOfMax (out)], 1.0f, 1e-3f);
    }
}

TEST (SegmentEnvelope, SustainPresetRunsItsRoad)
{
    Envelope e (48000, 1, 4);
    envelopeApplyPreset (e.env, 1);
    e.set (envelopeLevel, 1.0f, 0);
    e.set (envelopeLevel, 0.5f, 1);
    e.set (envelopeLevel, 0.5f, 2);
    // Inverts the time mapping: with a minimum of 1, 48000^d = 100 for d = log 100 / log 48000.
    e.set (envelopeTime, std::log (100.0f) / std::log (48000.0f), 0); // 100 samples
    e.set (envelopeTime, std::log (200.0f) / std::log (48000.0f), 1); // 200 samples
    e.set (envelopeTime, std::log (50.0f) / std::log (48000.0f), 2);
    e.set (envelopeTime, std::log (400.0f) / std::log (48000.0f), 3);

    envelopeGate (e.env, envelopeGateStart);
    const auto attack = e.render (5000);
    EXPECT_NEAR (attack[99], 1.0f, 1e-3f);    // segment 0 reaches level 0 ...
    EXPECT_GT (attack[49], 0.5f);             // ... easing out
    EXPECT_NEAR (attack[199], 0.75f, 0.01f);  // segment 1 falls linearly ...
    EXPECT_NEAR (attack[299], 0.5f, 1e-3f);   // ... to level 1
    EXPECT_NEAR (attack.back(), 0.5f, 1e-4f); // and segment 2 holds the sustain
    EXPECT_EQ (e.env.segment, 2);

    envelopeGate (e.env, envelopeGateRelease);
    const auto release = e.render (48000);
    EXPECT_EQ (release[0] < 0.5f, true);
    EXPECT_NEAR (release[399], 0.5f * std::exp (-1.0f), 0.01f); // one time constant
    // After twelve time constants, 4800 samples, 0.5 * e^-12 is already about 3e-6.
    EXPECT_LT (std::fabs (release.back()), 1e-5f);
    EXPECT_EQ (e.env.segment, 3);
}

TEST (SegmentEnvelope, DecayToZeroLastsTwelveTimesItsTimeThenMovesOn)
{
    Envelope e (48000, 1, 3);
    e.set (envelopeShape, segmentLinear, 0);
    e.set (envelopeLevel, 1.0f, 0);
    e.set (envelopeTime, 0.0f, 0); // one sample
    e.set (envelopeNextSegment, 1, 0);
    e.set (envelopeShape, segmentExponential, 1);
    e.set (envelopeLevel, 0.0f, 1);
    e.set (envelopeTime, std::log (50.0f) / std::log (48000.0f), 1);
    e.set (envelopeNextSegment, 2, 1);
    e.set (envelopeShape, segmentLinear, 2);
    e.set (envelopeLevel, 1.0f, 2);
    e.set (envelopeTime, std::log (100.0f) / std::log (48000.0f), 2);
    envelopeGate (e.env, envelopeGateStart);
    const auto out = e.render (2000);

    // Sample 0 ends segment 0; the decay covers the next 600 samples; then the rise begins (and
    // after it the idle segment, of time 0, drops to 0 at once).
    const auto trough = (size_t) (std::min_element (out.begin(), out.begin() + 650) - out.begin());
    // The search stops at 650, before the idle segment's drop to 0 near sample 700 could be taken
    // for the trough. By the end of the decay about e^-12, or 6e-6, of the level is left.
    EXPECT_NEAR ((double) trough, 600.0, 2.0);
    EXPECT_LT (out[trough], 1e-4f);
    EXPECT_NEAR (out[trough + 100], 1.0f, 1e-3f);
}

TEST (SegmentEnvelope, GatesApplyOnceEachAndTheLastCommandWins)
{
    Envelope e (48000, 1, 3);
    envelopeApplyPreset (e.env, 0);
    // With the linear shape set next, each 100 samples of this attack add 0.1.
    e.set (envelopeTime, std::log (1000.0f) / std::log (48000.0f), 0);
    e.set (envelopeShape, segmentLinear, 0);
    e.set (envelopeTime, std::log (100.0f) / std::log (48000.0f), 2);

    envelopeGate (e.env, envelopeGateStart);
    const auto first = e.render (100);
    const auto second = e.render (100); // no new gate: the attack carries on
    EXPECT_NEAR (first.back(), 0.1f, 1e-3f);
    EXPECT_NEAR (second.back(), 0.2f, 1e-3f);

    // Start then release before one render: the release applies, from the present value.
    envelopeGate (e.env, envelopeGateStart);
    envelopeGate (e.env, envelopeGateRelease);
    // No sample is written, which is why a null output will do.
    envelopeRender (e.env, nullptr, 0, 0.0f, 1.0f); // a zero-length render only applies gates
    EXPECT_EQ (e.env.segment, 2);
    const auto release = e.render (100);
    EXPECT_LT (release[0], 0.2f);
    // One time constant of 100 samples down from 0.2 gives about 0.074; a release from the full
    // level of 1 would still be at 0.37.
    EXPECT_NEAR (release[99], 0.2f * std::exp (-1.0f), 0.01f);
}

TEST (SegmentEnvelope, VelocityScalesTheTargetBySensitivity)
{
    for (const float velocity : { 0.0f, 0.5f, 1.0f })
    {
        Envelope e (1000, 10, 3);
        e.set (envelopeShape, segmentLinear, 0);
        e.set (envelopeLevel, 0.8f, 0);
        e.set (envelopeVelocitySensitivity, 0.5f);
        e.set (envelopeNextSegment, 1, 0); // also stops: the start below comes after it
        e.set (envelopeLevel, 2.0f, 1);    // clamped to 1
        envelopeGate (e.env, envelopeGateStart);
        const auto out = e.render (10, 0.0f, velocity); // ten samples at time 0
        // Sensitivity 0.5 lets velocity take away up to half the level: the targets are 0.4, 0.6
        // and 0.8 for velocities 0, 0.5 and 1.
        EXPECT_NEAR (out[9], (1.0f - (1.0f - velocity) * 0.5f) * 0.8f, 1e-5f) << velocity;
    }
}

TEST (SegmentEnvelope, SettersClampAndIgnoreOutOfRangeSegments)
{
    Envelope e (1000, 10, 2); // at least three segments
    EXPECT_EQ (e.env.segments, 3);
    e.set (envelopeLevel, 0.5f, 3);
    e.set (envelopeLevel, 0.5f, -1);
    e.set (envelopeShape, 9.0f, 0);
    e.set (envelopeShape, 2.5f, 1); // half away from zero
    // Clamps to 3, one past the last segment, which is a valid successor because it is the idle
    // segment. For a level the same index is out of range and the call is ignored.
    e.set (envelopeNextSegment, 7.0f, 1);
    e.set (envelopeReleaseSegment, -3.0f);
    EXPECT_EQ (e.env.levels[3], 0.0f);
    EXPECT_EQ (e.env.shapes[0], 5);
    EXPECT_EQ (e.env.shapes[1], 3);
    EXPECT_EQ (e.env.nextSegment[1], 3);
    EXPECT_EQ (e.env.releaseSegment, 0);
    // The level and shape calls above post no stop.
    EXPECT_EQ (e.env.gateRequests.load(), 2); // the two chain changes each posted a stop
    EXPECT_EQ (e.env.gateCommand.load(), envelopeGateStop);
}

TEST (SegmentEnvelope, RenderDoesNotAllocate)
{
    Envelope e (48000, 1, 4);
    envelopeApplyPreset (e.env, 1);
    envelopeGate (e.env, envelopeGateStart);
    std::vector<float> out (512);
    ScopedAllocationCounter counter;
    // Called directly, since the render helper allocates its output vector. The gate between the
    // two blocks falls under the count as well.
    envelopeRender (e.env, out.data(), 512, 0.3f, 0.7f);
    envelopeGate (e.env, envelopeGateRelease);
    envelopeRender (e.env, out.data(), 512, 0.3f, 0.7f);
    EXPECT_EQ (counter.count(), 0);
}
