/*
 * Checks the conversion of a float modulation signal into wrapping 32-bit phase offsets, smoothed
 * by a one-pole low-pass. Initialisation derives the pole and gain scale from the sample rate and
 * cutoff; processing then brings the gain to the requested depth and carries the filter on from
 * call to call. The tests therefore let gain and filter settle before they judge the output.
 */
#include "dsp_routines/PhaseModConverter.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// The output buffer is overwritten by each block, so only the last 64 of 12800 samples are
// returned, long after the start has died away.
std::vector<std::int32_t> settle (PhaseModConverter& converter, float input, float depth, int blocks = 200)
{
    std::vector<float> in (64, input);
    std::vector<std::int32_t> out (64);
    for (int i = 0; i < blocks; ++i)
        phaseModConverterProcess (converter, in.data(), out.data(), 64, 1.0f / 64, depth);
    return out;
}
} // namespace

TEST (PhaseModConverter, ConstantInputSettlesAtTwoToThe34TimesInputAndDepth)
{
    struct Case
    {
        float input, depth;
    };
    // Products of input and depth stay below 0.125 in size, where 2^34 times the product would
    // reach 2^31 and wrap: 0.1 gives about 1.72e9, just inside.
    for (const auto& c : { Case { 0.1f, 1.0f }, Case { 0.1f, 0.5f }, Case { -0.05f, 1.0f }, Case { 0.01f, 0.25f } })
    {
        PhaseModConverter converter;
        phaseModConverterInit (converter, 48000.0f, 200.0f);
        const auto out = settle (converter, c.input, c.depth);
        EXPECT_NEAR (out.back() / (17179869184.0 * c.input * c.depth), 1.0, 1e-4) << c.input << ", " << c.depth;
    }

    // An input of 1 at full depth is four whole cycles: 0 once wrapped.
    PhaseModConverter converter;
    phaseModConverterInit (converter, 48000.0f, 200.0f);
    // The tolerance of 2^20 is 1/4096 of a cycle.
    EXPECT_LT (std::abs (settle (converter, 1.0f, 1.0f).back()), 1 << 20);
}

TEST (PhaseModConverter, HighFrequenciesAreAttenuated)
{
    PhaseModConverter converter;
    phaseModConverterInit (converter, 48000.0f, 100.0f);
    std::vector<float> in (4800);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.05f * (float) std::sin (6.283185307179586 * 5000.0 * (double) i / 48000.0);
    std::vector<std::int32_t> out (in.size());
    // A first call of 64 samples, matching its 1/64, brings the gain to full depth before the long
    // call that is measured.
    phaseModConverterProcess (converter, in.data(), out.data(), 64, 1.0f / 64, 1.0f);
    phaseModConverterProcess (converter, in.data(), out.data(), (int) in.size(), 1.0f / 64, 1.0f);

    std::int64_t peak = 0;
    // Skips the first half, where the filter may still be settling. The 64-bit abs also copes with
    // the lowest 32-bit value, whose magnitude does not fit in 32 bits.
    for (size_t i = 2400; i < out.size(); ++i)
        peak = std::max<std::int64_t> (peak, std::abs ((std::int64_t) out[i]));
    // DC gain would give 0.05 x 2^34; a one-pole at 100 Hz passes about 2 % at 5 kHz.
    EXPECT_LT ((double) peak, 0.04 * 0.05 * 17179869184.0);
}

TEST (PhaseModConverter, CutoffIsLimitedBelowNyquist)
{
    PhaseModConverter wide, limited;
    phaseModConverterInit (wide, 48000.0f, 30000.0f);
    // Asks for slightly more than 0.499 of the sample rate, so both filters end at that same
    // limit. The pole there is about -0.994; at Nyquist itself it would reach -1 and no longer
    // decay.
    phaseModConverterInit (limited, 48000.0f, 0.499f * 48000.0f * 1.001f);
    EXPECT_FLOAT_EQ (wide.pole, limited.pole);
    EXPECT_NEAR (wide.pole, 1.0f - 2.0f * std::sin (1.5676548f) / (std::cos (1.5676548f) + std::sin (1.5676548f)), 1e-6f);

    PhaseModConverter slow;
    phaseModConverterInit (slow, 48000.0f, 1.0f); // raised to 5 Hz
    const float w = 3.14159265f * 5.0f / 48000.0f;
    // The gain scale is 1 - pole, times 2^29.
    EXPECT_NEAR (slow.gainScale, 2.0f * std::sin (w) / (std::cos (w) + std::sin (w)) * 536870912.0f, 1.0f);
}

TEST (PhaseModConverter, ZeroCountWritesNothingAndProcessDoesNotAllocate)
{
    PhaseModConverter converter;
    phaseModConverterInit (converter, 44100.0f, 500.0f);
    std::int32_t untouched = 42;
    const float in = 1.0f;
    phaseModConverterProcess (converter, &in, &untouched, 0, 1.0f, 1.0f);
    EXPECT_EQ (untouched, 42);
    // An empty block must not move the gain towards the depth either; it stays at its initial 0.
    EXPECT_EQ (converter.gain, 0.0f);

    std::vector<float> input (512, 0.3f);
    std::vector<std::int32_t> out (512);
    ScopedAllocationCounter counter;
    phaseModConverterProcess (converter, input.data(), out.data(), 512, 1.0f / 512, 0.7f);
    EXPECT_EQ (counter.count(), 0);
}
