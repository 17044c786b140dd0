#include "reliability/ReliabilityHarness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Reliability;

namespace
{
struct HostileCase
{
    const char* name;
    float value;
};

void PrintTo (const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReliabilityHostileInput : public ::testing::TestWithParam<HostileCase>
{
};

void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, buffer.getNumSamples());
}
} // namespace

// One NaN block must not poison the delay lines or filters: the next block of normal input is heard.
TEST (ReliabilityHostileInput, NaNBlockThenNormalInputIsFiniteAndAudibleWithinOneBlock)
{
    constexpr int blockSize = 512;
    auto processor = makePrepared (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (4);
    long allocations = 0;

    OutputReport before;
    renderNoise (*processor, buffer, random, 10, before, allocations);

    fill (buffer, std::numeric_limits<float>::quiet_NaN());
    allocations += processCounted (*processor, buffer, midi);

    // The block after the NaN block.
    fillNoise (buffer, random);
    allocations += processCounted (*processor, buffer, midi);
    OutputReport report;
    report.add (buffer, blockSize);
    EXPECT_EQ (report.nonFinite, 0);
    EXPECT_GT (report.peak, 0.0f);

    OutputReport later;
    renderNoise (*processor, buffer, random, 50, later, allocations);
    EXPECT_TRUE (later.clean());
    EXPECT_EQ (allocations, 0);
}

// A second of absurd input, then normal input: every sample out is finite and bounded.
TEST_P (ReliabilityHostileInput, OneSecondOfExtremeInputGivesFiniteBoundedOutput)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    auto processor = makePrepared (sampleRate, blockSize);
    // Full feedback and wet is where a runaway would show.
    auto& parameters = processor->getParameters();
    parameters[13]->setValueNotifyingHost (1.0f);
    parameters[2]->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (5);
    OutputReport extreme, after;
    long allocations = 0;

    for (int block = 0; block < (int) sampleRate / blockSize; ++block)
    {
        fill (buffer, GetParam().value);
        // Alternate signs on the second channel so both polarities reach the lines.
        if (block % 2 == 1)
            juce::FloatVectorOperations::negate (buffer.getWritePointer (1), buffer.getReadPointer (1), blockSize);
        allocations += processCounted (*processor, buffer, midi);
        extreme.add (buffer, blockSize);
    }
    renderNoise (*processor, buffer, random, 20, after, allocations);

    EXPECT_EQ (extreme.nonFinite, 0);
    // Bounded: no gain growth from the feedback loop beyond the input's own level and the output gain's headroom.
    EXPECT_LE (extreme.peak, 1.0e7f);
    EXPECT_TRUE (after.clean());
    // At full feedback the comb keeps ringing with what it was fed; it must not grow on the way out.
    EXPECT_LE (after.peak, juce::jmax (100.0f, extreme.peak));
    EXPECT_EQ (allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Values, ReliabilityHostileInput,
                          ::testing::Values (HostileCase { "PlusMillion", 1.0e6f }, HostileCase { "MinusMillion", -1.0e6f }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

INSTANTIATE_TEST_SUITE_P (Infinities, ReliabilityHostileInput,
                          ::testing::Values (HostileCase { "PlusInfinity", std::numeric_limits<float>::infinity() },
                                             HostileCase { "MinusInfinity", -std::numeric_limits<float>::infinity() }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });
