#include "parameters/ZARVeloxenParameterTable.h"
#include "reliability/ReliabilityHarness.h"
#include "support/MessageLoop.h"
#include "support/SanitizerSkip.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <thread>

using namespace Reliability;

namespace
{
long pluginMinorFaults()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

void renderPluginSeconds (juce::AudioProcessor& processor, double seconds)
{
    const auto blockSize = processor.getBlockSize();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (5);
    OutputReport report;
    long allocations = 0;
    renderNoise (processor, buffer, random, (int) (seconds * processor.getSampleRate()) / blockSize, report, allocations);
}

std::unique_ptr<VeloxenAudioProcessor> makeEightVoices (double sampleRate, int blockSize)
{
    auto processor = makePrepared (sampleRate, blockSize);
    processor->getParameters()[numVoicesSlot]->setValueNotifyingHost (1.0f);
    return processor;
}
} // namespace

// A host's audio thread in the first seconds after the plug-in is inserted, or after a change of sample
// rate: every block, from the first on, runs without waiting for the system to hand over memory. The
// thread first runs another instance for a moment, as one that has played before, so its own stack and
// the plug-in's code are in place.
TEST (ReliabilityResidency, TheFirstTwelveSecondsAfterAPrepareTakeNoPageFault)
{
    SKIP_UNDER_SANITIZER (SanitizerSkipReason::pageFaults);
    std::atomic<bool> finished { false };
    long faults = -1;

    std::thread audio ([&]
                       {
                           auto warm = makeEightVoices (44100.0, 64);
                           renderPluginSeconds (*warm, 1.0);

                           auto processor = makeEightVoices (48000.0, 64);
                           const auto before = pluginMinorFaults();
                           renderPluginSeconds (*processor, 12.0);
                           faults = pluginMinorFaults() - before;
                           finished = true; });

    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    while (! finished.load() && juce::Time::getMillisecondCounter() < deadline)
        MessageLoop::runFor (5);
    audio.join();

    EXPECT_EQ (faults, 0);
}
