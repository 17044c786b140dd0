#include "parameters/ZARParameter.h"
#include "reliability/ReliabilityHarness.h"

#include <gtest/gtest.h>

using namespace Reliability;
using ZAROfflineRender::stateOf;

namespace
{
// Values in each parameter's own units: a stepped parameter set between its steps comes back on its
// step, which is the value it sounded with.
std::vector<float> valuesOf (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* own = dynamic_cast<ZARParameter*> (parameter))
            values.push_back (own->getPlainValue());
    return values;
}

void setRandomValues (juce::AudioProcessor& processor, int seed)
{
    juce::Random random (seed);
    setAllParameters (processor, [&] (int)
                      { return random.nextFloat(); });
}
} // namespace

TEST (ReliabilityState, SavedStateRestoresEveryParameterAndSavesTheSameBytes)
{
    auto source = ZAROfflineRender::makeProcessor();
    setRandomValues (*source, 7);
    const auto saved = stateOf (*source);
    ASSERT_GT (saved.getSize(), 0u);

    auto target = ZAROfflineRender::makeProcessor();
    target->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto expected = valuesOf (*source);
    const auto restored = valuesOf (*target);
    ASSERT_EQ (restored.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (restored[i], expected[i]) << source->getParameters()[(int) i]->getName (64);

    // The state is a fixed point from the first save: restored into a new instance or into the one that
    // saved it, it saves the same bytes again, stepped values between two steps included.
    EXPECT_EQ (stateOf (*target), saved);
    source->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (stateOf (*source), saved);
}

// What a host may hand back after a crash, a disk error or a mix-up of sessions: nothing changes, nothing
// crashes, and the instance still processes.
TEST (ReliabilityState, CorruptChunksChangeNothing)
{
    auto processor = makePrepared (48000.0, 256);
    setRandomValues (*processor, 8);
    const auto before = stateOf (*processor);
    const auto valuesBefore = valuesOf (*processor);
    ASSERT_GT (before.getSize(), 0u);

    std::vector<juce::MemoryBlock> chunks;
    chunks.emplace_back();
    for (auto fraction : { 0.1, 0.5, 0.9 })
        chunks.emplace_back (before.getData(), (size_t) ((double) before.getSize() * fraction));
    juce::Random random (9);
    for (int i = 0; i < 20; ++i)
    {
        juce::MemoryBlock noise ((size_t) random.nextInt ({ 1, 4096 }));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        chunks.push_back (noise);
    }
    for (const char* xml : { "<?xml version=\"1.0\"?><FOREIGN a=\"1\"/>", "<VST3PluginState/>", "not xml at all <<" })
        chunks.emplace_back (xml, strlen (xml));
    // Our own chunk with bytes flipped in its middle.
    for (int i = 0; i < 20; ++i)
    {
        auto mutated = before;
        for (int flips = 0; flips < 8; ++flips)
            static_cast<char*> (mutated.getData())[random.nextInt ((int) mutated.getSize())] ^= (char) (1 + random.nextInt (255));
        chunks.push_back (mutated);
    }

    for (size_t i = 0; i < chunks.size(); ++i)
    {
        const auto& chunk = chunks[i];
        const auto prior = stateOf (*processor);
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());

        // A flipped byte inside a value may legitimately load as another value; anything else must not.
        if (i < chunks.size() - 20)
        {
            EXPECT_EQ (valuesOf (*processor), valuesBefore) << "chunk " << i;
            EXPECT_EQ (stateOf (*processor), prior) << "chunk " << i;
        }
        for (auto* parameter : processor->getParameters())
            EXPECT_TRUE (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f) << "chunk " << i;

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        fillNoise (buffer, random);
        EXPECT_EQ (processCounted (*processor, buffer, midi), 0);
        OutputReport report;
        report.add (buffer, 256);
        EXPECT_EQ (report.nonFinite, 0) << "chunk " << i;
        processor->setStateInformation (before.getData(), (int) before.getSize());
    }
}
