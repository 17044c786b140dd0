#include "core/ZARGlobalProperties.h"
#include "engine/ZARAudioGraphManager.h"
#include "support/MessageLoop.h"
#include "support/ZAROfflineRender.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

// The block that applies a state changing the oversampling or the internal block size: the state is
// restored on a loading thread of its own, as hosts do, while an audio thread runs blocks back to back;
// the blocks that apply a change are timed. Paced rows wait for each change's block before
// the next change; the unpaced row restores as fast as it can.
namespace
{
using namespace ZAROfflineRender;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

rusage usageOfThisThread()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage;
}

// What the applying blocks cost: their durations, and the most page faults and waits (voluntary switches:
// the thread slept, on a lock or for the system) that one of them took on the audio thread.
struct Result
{
    std::vector<double> milliseconds;
    long mostFaults = 0;
    long mostWaits = 0;
    // The longest block: its processor time, and how often it waited or was preempted.
    double worstCpuMilliseconds = 0.0;
    long worstWaits = 0, worstPreemptions = 0;
};

double cpuMilliseconds (const rusage& usage)
{
    return (double) usage.ru_utime.tv_sec * 1000.0 + (double) usage.ru_utime.tv_usec / 1000.0
           + (double) usage.ru_stime.tv_sec * 1000.0 + (double) usage.ru_stime.tv_usec / 1000.0;
}

struct Change
{
    int oversamplingStages, blockSizeIndex;
};

class ReprepareRig
{
public:
    ReprepareRig()
    {
        soundEightVoices (*processor);
        prepare (*processor, sampleRate, blockSize);
        applyingBlockSeconds.reserve (8192);
    }

    // Restores each change's state in turn, repeats times over; returns what the blocks that applied them
    // cost.
    Result run (const std::vector<Change>& changes, int repeats, bool paced)
    {
        std::vector<juce::MemoryBlock> states;
        for (const auto& change : changes)
            states.push_back (stateWithProcessing (change.oversamplingStages, change.blockSizeIndex));

        applied = 0;
        finished = false;
        std::thread audio ([this]
                           { renderUntilFinished(); });
        std::atomic<bool> loaded { false };
        std::thread loading ([&]
                             {
                                 for (int repeat = 0; repeat < repeats; ++repeat)
                                 {
                                     for (const auto& state : states)
                                     {
                                         const auto before = applied.load();
                                         restore (*processor, state);
                                         // A change whose block went unseen does not hold the row up for good.
                                         const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (2);
                                         while (paced && applied.load() == before && std::chrono::steady_clock::now() < giveUp)
                                             std::this_thread::sleep_for (std::chrono::microseconds (200));
                                     }
                                 }
                                 loaded = true; });

        // The graph rebuilds that a restore off the message thread posts run here.
        while (! loaded.load())
            MessageLoop::runFor (5);
        loading.join();
        MessageLoop::runFor (50);
        finished = true;
        audio.join();

        auto result = worst;
        for (int i = 0; i < applied.load(); ++i)
            result.milliseconds.push_back (applyingBlockSeconds[(size_t) i] * 1000.0);
        return result;
    }

private:
    void renderUntilFinished()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        auto& properties = *processor->getGlobalProperties();
        auto& graph = dynamic_cast<ZARAudioGraphManager&> (*processor->getAudioGraphManager());
        // A flag raised while a block runs is taken by that block: it applies a change when it finds a flag
        // or leaves the graph at another rate or block size.
        const auto setting = [&]
        { return std::make_pair (graph.getSampleRate(), graph.getBlockSize()); };

        while (! finished.load())
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);

            if (processor->isSuspended())
            {
                std::this_thread::sleep_for (std::chrono::microseconds (100));
                continue;
            }

            const juce::ScopedLock lock (processor->getCallbackLock());
            const auto flagged = properties.needsFullPrepare.load() || properties.needsGraphPrepare.load();
            const auto settingBefore = setting();
            const auto before = usageOfThisThread();
            const auto start = std::chrono::steady_clock::now();
            processor->processBlock (buffer, midi);
            const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            const auto after = usageOfThisThread();
            const auto applies = flagged || setting() != settingBefore;

            if (applies && applied.load() < (int) applyingBlockSeconds.capacity())
            {
                applyingBlockSeconds.push_back (seconds);
                worst.mostFaults = std::max (worst.mostFaults, after.ru_minflt - before.ru_minflt);
                worst.mostWaits = std::max (worst.mostWaits, after.ru_nvcsw - before.ru_nvcsw);
                if (seconds >= longest)
                {
                    longest = seconds;
                    worst.worstCpuMilliseconds = cpuMilliseconds (after) - cpuMilliseconds (before);
                    worst.worstWaits = after.ru_nvcsw - before.ru_nvcsw;
                    worst.worstPreemptions = after.ru_nivcsw - before.ru_nivcsw;
                }
                applied = (int) applyingBlockSeconds.size();
            }
        }
    }

    std::unique_ptr<VeloxenAudioProcessor> processor = makeProcessor();
    std::vector<double> applyingBlockSeconds;
    std::atomic<int> applied { 0 };
    Result worst;
    double longest = 0.0;
    std::atomic<bool> finished { false };
};

void report (benchmark::State& state, Result result)
{
    auto& milliseconds = result.milliseconds;
    if (milliseconds.empty())
    {
        state.SkipWithError ("no block applied a change");
        return;
    }

    std::sort (milliseconds.begin(), milliseconds.end());
    state.SetIterationTime (milliseconds[milliseconds.size() / 2] / 1000.0);
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["worst_ms"] = milliseconds.back();
    state.counters["applying_blocks"] = (double) milliseconds.size();
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["most_faults"] = (double) result.mostFaults;
    state.counters["most_waits"] = (double) result.mostWaits;
    state.counters["worst_cpu_ms"] = result.worstCpuMilliseconds;
    state.counters["worst_waits"] = (double) result.worstWaits;
    state.counters["worst_preempted"] = (double) result.worstPreemptions;
}

const std::vector<Change> oversamplingCycle { { 1, 5 }, { 2, 5 }, { 0, 5 } }; // 1x -> 2x -> 4x -> 1x
const std::vector<Change> blockSizeCycle { { 0, 0 }, { 0, 5 } };              // index 5 -> 0 -> 5

// Each change of the cycle 200 times, one at a time.
void BM_ReprepareApplyingBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto& cycle = state.range (0) == 0 ? oversamplingCycle : blockSizeCycle;

    for (auto _ : state)
    {
        ReprepareRig rig;
        report (state, rig.run (cycle, 200, true));
    }
}

// 4,000 changes of both kinds, each restored as soon as the one before has been.
void BM_ReprepareUnpaced (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto changes = oversamplingCycle;
    changes.insert (changes.end(), blockSizeCycle.begin(), blockSizeCycle.end());

    for (auto _ : state)
    {
        ReprepareRig rig;
        report (state, rig.run (changes, 4000 / (int) changes.size(), false));
    }
}
} // namespace

// 0: oversampling 1x -> 2x -> 4x -> 1x; 1: internal block size index 5 -> 0 -> 5.
BENCHMARK (BM_ReprepareApplyingBlock)->Arg (0)->Arg (1)->ArgName ("change")->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReprepareUnpaced)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
