#include "engine/dsp/ZARVeloxenSequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// A run of step lengths: each held for so many samples.
struct Stretch
{
    double stepLength;
    int numSamples;
};

struct ClockCase
{
    const char* name;
    int numVoices;
    std::vector<Stretch> stretches;
};

const std::vector<ClockCase> clockCases = {
    { "whole steps", 4, { { 32.0, 64 }, { 32.0, 64 }, { 32.0, 1 } } },
    { "fractional steps", 8, { { 34.829, 64 }, { 34.829, 63 }, { 34.829, 512 } } },
    { "one-sample steps", 3, { { 1.0, 64 }, { 1.5, 65 } } },
    { "steps longer than a block", 5, { { 6000.0, 512 }, { 6000.0, 2000 } } },
    // The phase then lies beyond twice the new length.
    { "length cut short", 8, { { 1000.0, 700 }, { 34.829, 64 }, { 34.829, 64 } } },
    { "single samples", 2, { { 7.25, 1 }, { 7.25, 1 }, { 7.25, 1 } } },
};

// Every voice's trigger and envelope over the next samples of scale mode.
void expectSameScaleSteps (ZARVeloxenSequencer& a, ZARVeloxenSequencer& b, int numVoices, double stepLength, const char* name)
{
    for (int n = 0; n < 300; ++n)
    {
        ASSERT_EQ (a.advance (numVoices, stepLength, true), b.advance (numVoices, stepLength, true)) << name << " sample " << n;

        for (int v = 0; v < ZARVeloxenSequencer::maxVoices; ++v)
        {
            ASSERT_EQ (a.isTriggered (v), b.isTriggered (v)) << name << " sample " << n << " voice " << v;
            ASSERT_EQ (a.getEnvelope (v), b.getEnvelope (v)) << name << " sample " << n << " voice " << v;
        }
    }
}
} // namespace

// Outside scale mode a block runs the clock at once; scale mode must pick it
// up exactly where sample-by-sample stepping would have left it.
TEST (ZARVeloxenSequencer, SteadyBlocksLeaveTheClockWhereSingleSamplesDo)
{
    for (const auto& c : clockCases)
    {
        ZARVeloxenSequencer steady, stepped;
        steady.prepare();
        stepped.prepare();

        for (const auto& stretch : c.stretches)
        {
            steady.advanceSteady (c.numVoices, stretch.stepLength, stretch.numSamples);

            for (int n = 0; n < stretch.numSamples; ++n)
                stepped.advance (c.numVoices, stretch.stepLength, false);

            EXPECT_EQ (steady.triggersNext (stretch.stepLength), stepped.triggersNext (stretch.stepLength)) << c.name;

            for (int v = 0; v < ZARVeloxenSequencer::maxVoices; ++v)
            {
                EXPECT_FALSE (steady.isTriggered (v)) << c.name;
                EXPECT_EQ (steady.getEnvelope (v), v < c.numVoices ? 1.0f : 0.0f) << c.name << " voice " << v;
            }
        }

        expectSameScaleSteps (steady, stepped, c.numVoices, c.stretches.back().stepLength, c.name);
    }
}

// Steps begin where a clock that wraps its phase with fmod says, and go to
// the voices in turn.
TEST (ZARVeloxenSequencer, StepsBeginWhereTheWrappedPhaseSays)
{
    for (const auto& c : clockCases)
    {
        ZARVeloxenSequencer sequencer;
        sequencer.prepare();

        double phase = 0.0;
        uint64_t counter = 0;
        float previousFraction = 0.0f;
        int numTriggers = 0;

        for (const auto& stretch : c.stretches)
        {
            const auto K = stretch.stepLength;

            for (int n = 0; n < stretch.numSamples * 4; ++n)
            {
                const auto fraction = (float) (phase / K);
                const bool expected = previousFraction > 0.5f && fraction < 0.5f;
                previousFraction = fraction;

                ASSERT_EQ (sequencer.advance (c.numVoices, K, true), expected) << c.name << " sample " << n;

                for (int v = 0; v < ZARVeloxenSequencer::maxVoices; ++v)
                    ASSERT_EQ (sequencer.isTriggered (v), expected && v == (int) (counter % (uint64_t) c.numVoices)) << c.name << " voice " << v;

                numTriggers += expected ? 1 : 0;
                phase += 1.0;

                if (phase >= K)
                {
                    phase = std::fmod (phase, K);
                    ++counter;
                }
            }
        }

        EXPECT_GT (numTriggers, 0) << c.name;
    }
}
