/*
 * Loads each kept chunk into a new processor, compares its parameters with the text file of the
 * same name, then runs one block of noise through it and looks for non-finite samples. The
 * optional writing step comes before the folder is listed, so a pair just written is checked in
 * the same run. Writer and reader must agree on the line format, paramID=value.
 */
#include "parameters/ZARParameter.h"
#include "reliability/ReliabilityHarness.h"
#include "support/ZAROfflineRender.h"

#include <gtest/gtest.h>

// States saved by released versions, kept so that every later version keeps loading them. Each fixture
// is a host chunk and a text file of the plain value every parameter had when it was saved. Setting
// VELOXEN_WRITE_STATE_FIXTURE=1 writes the current version's pair (never overwriting a kept one).
namespace
{
const juce::File fixtures (VELOXEN_RELIABILITY_FIXTURES);
const juce::String currentFixture = "state-1.0.4";

juce::StringPairArray readValues (const juce::File& file)
{
    juce::StringPairArray values;
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    for (const auto& line : lines)
        if (line.contains ("="))
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return values;
}

void writeCurrentFixture()
{
    // The chunk file alone decides: while it exists neither file is written, so a new pair needs a
    // new name in currentFixture.
    const auto chunkFile = fixtures.getChildFile (currentFixture + ".bin");
    if (chunkFile.existsAsFile())
        return;

    auto processor = ZAROfflineRender::makeProcessor();
    juce::Random random (104);
    Reliability::setAllParameters (*processor, [&] (int)
                                   { return random.nextFloat(); });

    // Both files come from an instance that has loaded the state, so the text holds the values a
    // load yields, not those set before saving.
    auto restored = ZAROfflineRender::makeProcessor();
    ZAROfflineRender::restore (*restored, ZAROfflineRender::stateOf (*processor));
    const auto chunk = ZAROfflineRender::stateOf (*restored);
    chunkFile.replaceWithData (chunk.getData(), chunk.getSize());

    // Nine decimals keep the text's rounding far below the tolerance of the comparison.
    juce::String text;
    for (auto* parameter : restored->getParameters())
        if (auto* own = dynamic_cast<ZARParameter*> (parameter))
            text << own->paramID << "=" << juce::String (own->getPlainValue(), 9) << "\n";
    fixtures.getChildFile (currentFixture + ".txt").replaceWithText (text);
}
} // namespace

TEST (ReliabilitySavedStates, EveryKeptStateStillLoads)
{
    if (juce::SystemStats::getEnvironmentVariable ("VELOXEN_WRITE_STATE_FIXTURE", {}) == "1")
        writeCurrentFixture();

    const auto chunks = fixtures.findChildFiles (juce::File::findFiles, false, "state-*.bin");
    ASSERT_FALSE (chunks.isEmpty()) << "no kept states in " << fixtures.getFullPathName();

    for (const auto& chunkFile : chunks)
    {
        juce::MemoryBlock chunk;
        ASSERT_TRUE (chunkFile.loadFileAsData (chunk));
        const auto expected = readValues (chunkFile.withFileExtension ("txt"));
        // A missing text file reads as empty and stops the test here with a size of 0.
        ASSERT_EQ (expected.size(), 17) << chunkFile.getFileName();

        auto processor = ZAROfflineRender::makeProcessor();
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());

        for (auto* parameter : processor->getParameters())
            if (auto* own = dynamic_cast<ZARParameter*> (parameter))
            {
                // An ID absent from the text reads as 0.
                const auto value = expected[own->paramID].getFloatValue();
                // The tolerance is relative above 1 and absolute below it: 440 may differ by
                // 0.0044, 0.5 by 0.00001.
                EXPECT_NEAR (own->getPlainValue(), value, 1.0e-5f * juce::jmax (1.0f, std::abs (value)))
                    << chunkFile.getFileName() << " " << own->paramID;
            }

        // The restored state plays.
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Seeded anew for each chunk, so every state gets the same noise.
        juce::Random random (3);
        Reliability::fillNoise (buffer, random);
        processor->processBlock (buffer, midi);
        Reliability::OutputReport report;
        report.add (buffer, 256);
        ASSERT_EQ (report.nonFinite, 0) << chunkFile.getFileName();
    }
}
