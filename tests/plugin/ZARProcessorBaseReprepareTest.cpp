#include "plugin/ZARProcessingContext.h"
#include "support/MappingCounter.h"
#include "support/SanitizerSkip.h"
#include "support/ZAROfflineRender.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace ZAROfflineRender;

namespace
{
constexpr double reprepareSampleRate = 48000.0;
constexpr int reprepareBlockSize = 512;
constexpr int blocksPerSecond = (int) (reprepareSampleRate / reprepareBlockSize) + 1;

long minorFaultsOfThisThread()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A host's audio thread: one thread runs every block, so its stack and the plug-in's code are in place
// before the block that is measured.
class AudioThread
{
public:
    AudioThread()
        : thread ([this]
                  { loop(); })
    {
    }

    ~AudioThread()
    {
        run ([this]
             { stopping = true; });
        thread.join();
    }

    void run (std::function<void()> job)
    {
        std::unique_lock lock (mutex);
        pending = std::move (job);
        condition.notify_all();
        condition.wait (lock, [this]
                        { return ! pending; });
    }

private:
    void loop()
    {
        std::unique_lock lock (mutex);
        while (! stopping)
        {
            condition.wait (lock, [this]
                            { return (bool) pending; });
            pending();
            pending = nullptr;
            condition.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable condition;
    std::function<void()> pending;
    bool stopping = false;
    std::thread thread;
};

// Blocks of noise through the processor as a wrapper runs them, into storage made before.
struct NoiseBlocks
{
    void render (VeloxenAudioProcessor& processor, int numBlocks)
    {
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);

            midi.clear();
            const juce::ScopedLock lock (processor.getCallbackLock());
            if (! processor.isSuspended())
                processor.processBlock (buffer, midi);
        }
    }

    juce::AudioBuffer<float> buffer { 2, reprepareBlockSize };
    juce::MidiBuffer midi;
    juce::Random random { 7 };
};

constexpr long maxHeapFaults = 16;

struct Change
{
    int oversamplingStages, blockSizeIndex;
};
} // namespace

// A state that changes the oversampling or the internal block size is applied by the next block. The
// thread that loads the state builds the new rate's lines and makes them resident first, so that block
// only takes them in: neither it nor the second after it waits for the system to hand over the lines' pages,
// nor maps or unmaps memory (which waits for the address space's lock while another thread maps and
// pre-faults lines).
TEST (ZARProcessorReprepare, TheBlockThatAppliesAStateAndTheSecondAfterItMapNothingAndFaultInNoLines)
{
    SKIP_UNDER_SANITIZER (SanitizerSkipReason::pageFaults);
    const Change cycle[] = { { 1, 5 }, { 2, 5 }, { 0, 5 }, { 0, 0 }, { 0, 5 } };
    std::vector<juce::MemoryBlock> states;
    for (const auto& change : cycle)
        states.push_back (stateWithProcessing (change.oversamplingStages, change.blockSizeIndex));

    AudioThread audio;
    NoiseBlocks blocks;
    const auto preparedInstance = [&]
    {
        auto processor = makeProcessor();
        soundEightVoices (*processor);
        prepare (*processor, reprepareSampleRate, reprepareBlockSize);
        audio.run ([&]
                   { blocks.render (*processor, blocksPerSecond); });
        return processor;
    };

    // Another instance goes through every change first, so that the plug-in's code is in place, as in a
    // host that has played before; the first change of each kind is measured on a new one.
    for (const auto measured : { false, true })
    {
        auto processor = preparedInstance();
        for (size_t i = 0; i < std::size (cycle); ++i)
        {
            restore (*processor, states[i]);

            long faults = -1, mappings = -1;
            audio.run ([&]
                       {
                           const ScopedMappingCounter mappingCalls;
                           const auto before = minorFaultsOfThisThread();
                           blocks.render (*processor, blocksPerSecond);
                           faults = minorFaultsOfThisThread() - before;
                           mappings = mappingCalls.count(); });

            EXPECT_EQ (processor->getProcessingContext().oversamplingFactor, 1 << cycle[i].oversamplingStages) << "change " << i;
            if (measured)
            {
                // The graph still rebuilds its small rendering sequence in that block, whose few allocations
                // can take a fresh page or two of the heap; a new rate's lines unstaged take hundreds.
                EXPECT_LE (faults, maxHeapFaults) << "change " << i;
                EXPECT_EQ (mappings, 0) << "change " << i;
            }
        }
    }
}
#endif
