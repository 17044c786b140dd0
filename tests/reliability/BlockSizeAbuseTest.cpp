/*
 * Feeds a prepared processor blocks of unusual length: empty, a single sample, twice the prepared
 * maximum, and 10000 random lengths on a separate thread. Allocations are summed over the calls
 * and the output is gathered in a report. Each test then expects no allocation, a clean report
 * and, from blocks within the prepared size, a peak above zero.
 */
#include "reliability/ReliabilityHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Reliability;

TEST (ReliabilityBlocks, EmptyThenSingleSampleThenNormalBlocks)
{
    auto processor = makePrepared (48000.0, 512);
    juce::MidiBuffer midi;
    juce::Random random (1);
    OutputReport report;
    long allocations = 0;

    // An empty block has no output to report, so this call only has to return without allocating.
    juce::AudioBuffer<float> empty (2, 0);
    allocations += processCounted (*processor, empty, midi);

    juce::AudioBuffer<float> single (2, 1);
    fillNoise (single, random);
    allocations += processCounted (*processor, single, midi);
    report.add (single, 1);

    juce::AudioBuffer<float> buffer (2, 512);
    renderNoise (*processor, buffer, random, 50, report, allocations);

    EXPECT_TRUE (report.clean());
    EXPECT_GT (report.peak, 0.0f);
    EXPECT_EQ (allocations, 0);
}

// A host may only send up to the prepared size; one that sends twice as much gets silence, not an overrun
// (the AddressSanitizer build checks the "no overrun"), and the next proper block plays again.
TEST (ReliabilityBlocks, BlockTwiceThePreparedSizeIsSurvived)
{
    auto processor = makePrepared (44100.0, 256);
    juce::MidiBuffer midi;
    juce::Random random (2);
    long allocations = 0;

    juce::AudioBuffer<float> oversized (2, 512);
    for (int block = 0; block < 4; ++block)
    {
        fillNoise (oversized, random);
        allocations += processCounted (*processor, oversized, midi);
        // This report is separate from the one declared after the loop, so the peak asserted at
        // the end comes from the properly sized blocks alone.
        OutputReport report;
        report.add (oversized, 512);
        EXPECT_TRUE (report.clean());
    }

    juce::AudioBuffer<float> buffer (2, 256);
    OutputReport report;
    renderNoise (*processor, buffer, random, 20, report, allocations);
    EXPECT_TRUE (report.clean());
    EXPECT_GT (report.peak, 0.0f);
    EXPECT_EQ (allocations, 0);
}

// Hosts vary the block size from one callback to the next; the audio thread is not the message thread.
TEST (ReliabilityBlocks, TenThousandRandomBlockSizesOnAnAudioThread)
{
    constexpr int maximumBlockSize = 1024;
    auto processor = makePrepared (48000.0, maximumBlockSize);

    OutputReport report;
    long allocations = 0;
    std::thread audioThread ([&]
                             {
                                 juce::AudioBuffer<float> buffer (2, maximumBlockSize);
                                 juce::MidiBuffer midi;
                                 juce::Random random (3);
                                 for (int block = 0; block < 10000; ++block)
                                 {
                                     // nextInt excludes its bound, so the + 1 gives lengths from 0
                                     // to 1024, both the empty block and the full prepared size
                                     // included.
                                     const auto numSamples = random.nextInt (maximumBlockSize + 1);
                                     // The final true avoids reallocation: every length fits the
                                     // storage made for 1024 samples. The old samples need not be
                                     // kept, because new noise follows.
                                     buffer.setSize (2, numSamples, false, false, true);
                                     fillNoise (buffer, random);
                                     allocations += processCounted (*processor, buffer, midi);
                                     report.add (buffer, numSamples);
                                 } });
    // The thread writes report and allocations through references without locking, so they may be
    // read only after this join.
    audioThread.join();

    EXPECT_TRUE (report.clean()) << report.nonFinite << " non-finite, " << report.subnormal << " subnormal";
    EXPECT_GT (report.peak, 0.0f);
    EXPECT_EQ (allocations, 0);
}
