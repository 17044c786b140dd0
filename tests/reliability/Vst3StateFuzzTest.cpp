#include "reliability/ReliabilityHarness.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

// A host hands back a damaged session: bytes of our chunk inside the VST3 component state are flipped.
// JUCE 7.0.5's VST3 wrapper trusts the size field of its own trailer after our chunk, so only our chunk
// is mutated; the wrapper's trailer is left as it was written.
TEST (ReliabilityHost, DamagedChunksInsideTheVst3StateNeverCrash)
{
    juce::String error;
    auto instance = HostedPlugin::loadBuiltVst3 (48000.0, 256, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (48000.0, 256);

    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    ASSERT_NE (xml, nullptr);
    auto* component = xml->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    juce::MemoryBlock componentState;
    ASSERT_TRUE (componentState.fromBase64Encoding (component->getAllSubText()));
    ASSERT_GT (componentState.getSize(), 9u);
    ASSERT_EQ (std::memcmp (componentState.getData(), "VC2!", 4), 0);
    const auto chunkSize = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (componentState.getData()) + 4) + 9;
    ASSERT_LE (chunkSize, componentState.getSize());

    juce::Random random (18);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int round = 0; round < 150; ++round)
    {
        auto damaged = componentState;
        const int flips = 1 + random.nextInt (16);
        for (int flip = 0; flip < flips; ++flip)
            static_cast<char*> (damaged.getData())[random.nextInt ((int) chunkSize)] ^= (char) (1 + random.nextInt (255));

        auto damagedXml = std::make_unique<juce::XmlElement> (*xml);
        damagedXml->getChildByName ("IComponent")->deleteAllTextElements();
        damagedXml->getChildByName ("IComponent")->addTextElement (damaged.toBase64Encoding());
        juce::MemoryBlock damagedState;
        juce::AudioProcessor::copyXmlToBinary (*damagedXml, damagedState);
        instance->setStateInformation (damagedState.getData(), (int) damagedState.getSize());

        Reliability::fillNoise (buffer, random);
        instance->processBlock (buffer, midi);
        Reliability::OutputReport report;
        report.add (buffer, 256);
        ASSERT_EQ (report.nonFinite, 0) << "round " << round;
    }

    // The undamaged state still restores afterwards.
    instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock again;
    instance->getStateInformation (again);
    EXPECT_GT (again.getSize(), 0u);
    instance->releaseResources();
}
