/*
 * Renders 500 blocks of noise on a spawned thread while the test thread keeps rewriting the
 * parameters of the same processor and pumping the message loop. An atomic flag, set after the
 * last block, tells the writing side that it may stop. The report and the allocation count are
 * plain variables written by the audio thread, so they are read only after the join.
 */
#include "reliability/ReliabilityHarness.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Reliability;

// The host's message thread automates every parameter, with host notification, while its audio thread
// renders: the ThreadSanitizer build reports any unsynchronised access.
TEST (ReliabilityAutomation, MessageThreadAutomatesWhileTheAudioThreadRenders)
{
    constexpr int blockSize = 32;
    auto processor = makePrepared (48000.0, blockSize);

    std::atomic<bool> audioDone { false };
    OutputReport report;
    long allocations = 0;
    std::thread audioThread ([&]
                             {
                                 juce::AudioBuffer<float> buffer (2, blockSize);
                                 juce::MidiBuffer midi;
                                 juce::Random random (10);
                                 for (int block = 0; block < 500; ++block)
                                 {
                                     fillNoise (buffer, random);
                                     allocations += processCounted (*processor, buffer, midi);
                                     report.add (buffer, blockSize);
                                 }
                                 audioDone = true; });

    juce::Random random (11);
    int rounds = 0;
    // At least ten rounds run even if rendering ends first, so a fast audio thread cannot leave
    // the parameters unautomated.
    while (! audioDone.load() || rounds < 10)
    {
        setAllParameters (*processor, [&] (int)
                          { return random.nextFloat(); });
        MessageLoop::runFor (1);
        ++rounds;
    }
    audioThread.join();

    EXPECT_EQ (report.nonFinite, 0);
    EXPECT_EQ (allocations, 0);
}
