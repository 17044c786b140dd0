#include "reliability/ReliabilityHarness.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Reliability;

namespace
{
int countEntries (const char* folder)
{
    return juce::File (folder).getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles);
}
} // namespace

// Sessions with many instances: sixteen created, run and destroyed at once on their own threads, while the
// message thread keeps serving them.
TEST (ReliabilityInstances, SixteenInstancesLiveAndDieInParallel)
{
    constexpr int numInstances = 16;
    std::atomic<int> finished { 0 }, failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < numInstances; ++t)
        threads.emplace_back ([t, &finished, &failures]
                              {
                                  {
                                      auto processor = makePrepared (44100.0, 128);
                                      juce::AudioBuffer<float> buffer (2, 128);
                                      juce::Random random (t);
                                      OutputReport report;
                                      long allocations = 0;
                                      renderNoise (*processor, buffer, random, 200, report, allocations);
                                      if (! report.clean() || allocations != 0)
                                          ++failures;
                                  }
                                  ++finished; });

    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    while (finished.load() < numInstances && juce::Time::getMillisecondCounter() < deadline)
        MessageLoop::runFor (5);
    ASSERT_EQ (finished.load(), numInstances) << "instances still running after two minutes";
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (failures.load(), 0);
}

// Two hundred instances one after the other leave no thread or open file behind (and, in the
// AddressSanitizer build, no memory: LeakSanitizer checks at exit).
TEST (ReliabilityInstances, TwoHundredInstancesInARowLeaveNothingBehind)
{
    // The first instance sets up what lives for the whole process (the message thread's helpers, fonts).
    ZAROfflineRender::makeProcessor().reset();
    MessageLoop::runPostedMessages();
    const auto threadsBefore = countEntries ("/proc/self/task");
    const auto filesBefore = countEntries ("/proc/self/fd");

    for (int i = 0; i < 200; ++i)
    {
        auto processor = makePrepared (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        processCounted (*processor, buffer, midi);
        processor.reset();
        MessageLoop::runPostedMessages();
    }

    EXPECT_LE (countEntries ("/proc/self/task"), threadsBefore);
    EXPECT_LE (countEntries ("/proc/self/fd"), filesBefore);
}
