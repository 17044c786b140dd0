/*
 * Renders a ramp oscillator and checks its pitch, its choice between two increment scalings, its
 * output scale, its phase reset and that rendering does not allocate. The helpers first let the
 * oscillator settle at a pitch, then recover the frequency from the mean slope of the output. An
 * oscillator is initialised with a range and sample rate before it renders, and its phase carries
 * over from one render call to the next until a reset is requested.
 */
#include "dsp_routines/RampOscillator.h"

#include "OscillatorTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using oscillator_test::mappedFrequency;

constexpr int rampBlock = 64;

// The frequency of a rising ramp from its mean step per sample (a ramp spans 2 per cycle).
double rampFrequency (const std::vector<float>& x, double sampleRate)
{
    double steps = 0;
    for (size_t i = 0; i + 1 < x.size(); ++i)
    {
        double d = (double) x[i + 1] - x[i];
        // A wrap shows up as the true step minus 2: going from 0.9 to -0.95 gives -1.85, and
        // adding 2 restores 0.15. This holds while a step is below 1, so for frequencies under
        // half the sample rate.
        if (d < -1.0)
            d += 2.0;
        steps += d;
    }
    return steps / (double) (x.size() - 1) / 2.0 * sampleRate;
}

std::vector<float> render (RampOscillator& osc, int count, float pitch)
{
    float scratch[rampBlock];
    // These 1024 samples are thrown away, so that a glide from the starting pitch does not bias
    // the measurement.
    for (int i = 0; i < 16; ++i)
        rampOscRender (osc, scratch, rampBlock, 1.0f / rampBlock, pitch, nullptr);

    std::vector<float> out ((size_t) count);
    for (int start = 0; start < count; start += rampBlock)
        rampOscRender (osc, out.data() + start, std::min (rampBlock, count - start), 1.0f / rampBlock, pitch, nullptr);
    return out;
}

struct Range
{
    float fA, fB, sampleRate;
    bool lowFrequencyMode;
};
} // namespace

TEST (RampOscillator, RenderedFrequencyFollowsThePitchMappingInBothModes)
{
    // The third range tops out at 0.0038 x 48 kHz = 182.4 Hz, beyond what a 32-bit increment of
    // 2^40 f / sampleRate could hold (sampleRate / 512 = 93.75 Hz).
    for (const auto& range : { Range { 30.0f, 3000.0f, 44100.0f, false }, Range { 0.5f, 60.0f, 44100.0f, true },
                               Range { 1.0f, 0.0038f * 48000.0f, 48000.0f, true }, Range { 150.0f, 182.0f, 48000.0f, true } })
        for (const float pitch : { 0.0f, 0.5f, 0.9f, 1.0f })
        {
            RampOscillator osc;
            rampOscInit (osc, range.fA, range.fB, range.sampleRate);
            ASSERT_EQ (osc.lowFrequencyMode, range.lowFrequencyMode ? 1 : 0);

            // 48000 samples hold little more than half a cycle at 0.5 Hz, so the slope is measured
            // rather than the wraps counted.
            const double measured = rampFrequency (render (osc, 48000, pitch), range.sampleRate);
            EXPECT_NEAR (measured / mappedFrequency (range.fA, range.fB, pitch), 1.0, 6e-3)
                << range.fA << " .. " << range.fB << " Hz at pitch " << pitch;
        }
}

TEST (RampOscillator, ModeFollowsTheTopOfTheRange)
{
    RampOscillator osc;
    rampOscInit (osc, 10.0f, 0.0038f * 44100.0f, 44100.0f);
    EXPECT_EQ (osc.lowFrequencyMode, 1);
    // The factor 256 gives the low-frequency increment 8 more fractional bits than the plain 2^32
    // scale; here it comes to about 2.49e8. The two tops tried in this test, 167.58 Hz and 171.99
    // Hz, lie on either side of the mode switch.
    EXPECT_FLOAT_EQ (osc.incLow, 256.0f * 4294967296.0f * 10.0f / 44100.0f);

    rampOscInit (osc, 10.0f, 0.0039f * 44100.0f, 44100.0f);
    EXPECT_EQ (osc.lowFrequencyMode, 0);

    // The floors: 1e-7 x sampleRate in low-frequency mode, 2.3e-5 x sampleRate otherwise.
    rampOscInit (osc, 0.0f, 100.0f, 44100.0f);
    EXPECT_FLOAT_EQ (osc.logRange, std::log (100.0f / (1e-07f * 44100.0f)));
    rampOscInit (osc, 0.0f, 1000.0f, 44100.0f);
    EXPECT_FLOAT_EQ (osc.logRange, std::log (1000.0f / (2.3e-05f * 44100.0f)));
}

TEST (RampOscillator, OutputIsThePhaseReadAsSigned)
{
    RampOscillator osc;
    rampOscInit (osc, 100.0f, 1000.0f, 48000.0f);

    struct Case
    {
        std::int32_t phase;
        float expected;
    };
    for (const auto& c : { Case { 0, 0.0f }, Case { INT32_MAX, 1.0f }, Case { INT32_MIN, -1.0f }, Case { 0x40000000, 0.5f } })
    {
        // Each render advances the phase, so without this reset the previous case would shift the
        // result. From phase 0 the output is the offset alone, divided by 2^31: 0x40000000 gives
        // 0.5, and INT32_MAX rounds to 1 as a float.
        rampOscResetPhase (osc, 0.0f);
        float out = 7.0f;
        rampOscRender (osc, &out, 1, 1.0f, 0.5f, &c.phase);
        EXPECT_FLOAT_EQ (out, c.expected) << c.phase;
    }

    float justBelow = 0.0f;
    const std::int32_t top = INT32_MAX;
    rampOscResetPhase (osc, 0.0f);
    rampOscRender (osc, &justBelow, 1, 1.0f, 0.5f, &top);
    // EXPECT_FLOAT_EQ tolerates a few units in the last place, so this separately rules out a
    // value just above 1.
    EXPECT_LE (justBelow, 1.0f);
}

TEST (RampOscillator, ResetRequestAppliesTheLastPhase)
{
    RampOscillator osc;
    rampOscInit (osc, 100.0f, 1000.0f, 48000.0f);
    // Moves the phase away from its start, so that the zero below can be credited to the reset.
    render (osc, 100, 0.5f);
    rampOscResetPhase (osc, 0.2f);
    rampOscResetPhase (osc, 1.0f);
    float out[2] {};
    rampOscRender (osc, out, 2, 1.0f / 2, 0.5f, nullptr);
    EXPECT_EQ (out[0], 0.0f) << "x = 1 wraps to phase 0";
    EXPECT_GT (out[1], 0.0f);
}

TEST (RampOscillator, RenderDoesNotAllocate)
{
    RampOscillator osc;
    rampOscInit (osc, 0.1f, 100.0f, 48000.0f);
    std::vector<float> out (512);
    // Created after the buffer, so that the vector's own allocation stays out of the count.
    ScopedAllocationCounter counter;
    for (int blockIndex = 0; blockIndex < 10; ++blockIndex)
    {
        rampOscResetPhase (osc, 0.5f);
        rampOscRender (osc, out.data(), 512, 1.0f / 512, blockIndex / 10.0f, nullptr);
    }
    EXPECT_EQ (counter.count(), 0);
}
