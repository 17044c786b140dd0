#include "reliability/ReliabilityHarness.h"

#include <gtest/gtest.h>

using namespace Reliability;

namespace
{
class ReliabilityLatency : public ::testing::TestWithParam<int>
{
};
} // namespace

// Fully dry, the processed output is the input delayed by the reported latency, and the bypassed output is
// the same: a host's delay compensation and its bypass switch line up, also when switched mid-stream.
TEST_P (ReliabilityLatency, DryAndBypassedOutputAreTheInputDelayedByTheReportedLatency)
{
    constexpr int blockSize = 64;
    auto processor = makePrepared (48000.0, blockSize, GetParam());
    processor->getParameters()[2]->setValueNotifyingHost (0.0f); // fully dry

    const auto latency = processor->getLatencySamples();
    EXPECT_EQ (latency == 0, GetParam() == 0);

    // A slow sine: the oversampling filters pass it unchanged, so only the delay remains.
    std::vector<float> input (48000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5f * std::sin (0.01f * (float) i);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    long allocations = 0;
    float worstError = 0.0f;
    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, input.data() + start, blockSize);

        // Alternates half a second processed, half a second bypassed.
        const auto bypassed = (start / 24000) % 2 == 1;
        {
            const juce::ScopedLock lock (processor->getCallbackLock());
            ScopedAllocationCounter counter;
            if (bypassed)
                processor->processBlockBypassed (buffer, midi);
            else
                processor->processBlock (buffer, midi);
            allocations += counter.count();
        }

        // Skip the settling after start and after each switch.
        if (start % 24000 < 4800)
            continue;
        for (int i = 0; i < blockSize; ++i)
        {
            const auto expected = input[start + (size_t) i - (size_t) latency];
            worstError = juce::jmax (worstError, std::abs (buffer.getSample (0, i) - expected));
        }
    }
    EXPECT_LT (worstError, 0.01f) << (1 << GetParam()) << "x, latency " << latency;
    EXPECT_EQ (allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Oversampling, ReliabilityLatency, ::testing::Values (0, 1, 2),
                          [] (const auto& info)
                          { return std::to_string (1 << info.param) + "x"; });
