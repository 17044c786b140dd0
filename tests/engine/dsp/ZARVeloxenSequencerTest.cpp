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
    double startPosition = 0.0; // where both clocks are synced first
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

// Clocks started off a step's beginning, where sums of ones may round.
const std::vector<ClockCase> roundingClockCases = {
    // Sums of ones that round: across powers of two, from a phase with every bit of its
    // mantissa set, and past 2^53, where ones are lost; and a phase behind the start of a step.
    { "a third across powers of two", 3, { { 1000.0, 64 }, { 1000.0, 64 } }, 1.0 / 3.0 },
    { "two thirds across powers of two", 3, { { 1000.0, 512 }, { 1000.0, 64 } }, 2.0 / 3.0 },
    { "past 2^53", 6, { { 3.0e16, 64 }, { 3.0e16, 512 } }, 9007199254740940.0 },
    { "behind a step", 4, { { 34.829, 64 }, { 34.829, 512 } }, -1000.5 },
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
    std::vector<ClockCase> cases = clockCases;
    cases.insert (cases.end(), roundingClockCases.begin(), roundingClockCases.end());

    for (const auto& c : cases)
    {
        ZARVeloxenSequencer steady, stepped;
        steady.prepare();
        stepped.prepare();
        steady.syncTo (c.startPosition, c.stretches.front().stepLength);
        stepped.syncTo (c.startPosition, c.stretches.front().stepLength);

        for (const auto& stretch : c.stretches)
        {
            steady.advanceSteady (c.numVoices, stretch.stepLength, stretch.numSamples);

            for (int n = 0; n < stretch.numSamples; ++n)
                stepped.advance (c.numVoices, stretch.stepLength, false);

            EXPECT_EQ (steady.triggersNext (stretch.stepLength), stepped.triggersNext (stretch.stepLength)) << c.name;
            EXPECT_EQ (steady.getStepPhase(), stepped.getStepPhase()) << c.name;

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
