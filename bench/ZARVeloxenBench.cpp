#include "engine/ZARVeloxenNode.h"
#include "engine/dsp/ZARVeloxen.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "support/ZARStubProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <unistd.h>

namespace
{
constexpr float sampleRate = 48000.0f;

struct Input
{
    explicit Input (int blockSize)
        : left ((size_t) blockSize)
        , right ((size_t) blockSize)
    {
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = noise (rng);
            right[i] = noise (rng);
        }
    }

    std::vector<float> left, right;
};

template <typename Function>
double secondsFor (Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// The working sound: swept, resonant, half wet, a little damped.
ZARVeloxenSettings sweptSettings (int voices, int blockSize, bool scaleMode)
{
    ZARVeloxenSettings s;
    s.numVoices = (uint64_t) voices;
    s.frequency = 300.0f;
    s.spread = 0.5f;
    s.feedback = 0.7f;
    s.damping = 0.3f;
    s.width = 0.5f;
    s.modDepth = 0.5f;
    s.lfoRate = 1.0f;
    s.dryWet = 0.5f;
    s.numSamples = blockSize;
    s.scaleMode = scaleMode;
    s.scaleType = scaleMode ? 0 : -1;
    s.noteRatePeriod = scaleMode ? 6000.0 : 0.0;
    return s;
}

// One engine fed a host's blocks, past the voices' fade-in and the first sweep ramps.
struct EngineRig
{
    EngineRig (int blockSizeToUse, int voices, bool scaleMode, int kernelWidth, int warmUpSamples = (int) sampleRate)
        : blockSize (blockSizeToUse)
        , settings (sweptSettings (voices, blockSizeToUse, scaleMode))
        , input (blockSizeToUse)
        , left ((size_t) blockSizeToUse)
        , right ((size_t) blockSizeToUse)
    {
        if (kernelWidth != 0)
            engine->setKernelWidth (kernelWidth);

        engine->prepare (sampleRate, (float) blockSize);

        for (int i = 0; i < warmUpSamples / blockSize; ++i)
            render();
    }

    void render()
    {
        engine->setSettings (settings, false);
        std::copy (input.left.begin(), input.left.end(), left.begin());
        std::copy (input.right.begin(), input.right.end(), right.begin());
        engine->processBlock (left.data(), right.data(), blockSize);
        engine->applyOutputStage (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    int blockSize;
    ZARVeloxenSettings settings;
    Input input;
    std::vector<float> left, right;
    std::unique_ptr<ZARVeloxen> engine = std::make_unique<ZARVeloxen>();
};

// The yardstick every engine row is divided by, run in the same loop.
struct ChorusRig
{
    explicit ChorusRig (int blockSizeToUse)
        : blockSize (blockSizeToUse)
        , input (blockSizeToUse)
        , buffer (2, blockSizeToUse)
    {
        chorus.prepare ({ (double) sampleRate, (juce::uint32) blockSize, 2 });
        chorus.setRate (1.0f);
        chorus.setDepth (0.5f);
        chorus.setFeedback (0.7f);
        chorus.setMix (0.5f);
    }

    void render()
    {
        buffer.copyFrom (0, 0, input.left.data(), blockSize);
        buffer.copyFrom (1, 0, input.right.data(), blockSize);
        juce::dsp::AudioBlock<float> block (buffer);
        chorus.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    int blockSize;
    Input input;
    juce::AudioBuffer<float> buffer;
    juce::dsp::Chorus<float> chorus;
};

// Other plug-ins of a session run between two of ours: touching more memory than the last-level cache holds
// (32 MiB here) leaves the engine's state and code to be fetched again.
struct CacheEvictor
{
    void evict()
    {
        for (size_t i = 0; i < memory.size(); i += 64)
            memory[i] = (unsigned char) (memory[i] + 1);

        benchmark::DoNotOptimize (memory.data());
    }

    std::vector<unsigned char> memory = std::vector<unsigned char> ((size_t) 96 << 20, 1);
};

void setPerFrameCounters (benchmark::State& state, int blockSize, double engineSeconds, double chorusSeconds)
{
    const auto frames = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) frames);
    state.counters["ns_per_frame"] = engineSeconds * 1.0e9 / frames;
    state.counters["chorus_ns_per_frame"] = chorusSeconds * 1.0e9 / frames;
    state.counters["x_chorus"] = engineSeconds / chorusSeconds;
}

// The measured side and the chorus take turns block by block, so both see the same machine.
template <typename Render>
void timeBesideChorus (benchmark::State& state, int blockSize, Render&& render)
{
    ChorusRig chorus (blockSize);
    double seconds = 0.0, chorusSeconds = 0.0;

    for (auto _ : state)
    {
        const auto blockSeconds = secondsFor (render);
        state.SetIterationTime (blockSeconds);
        seconds += blockSeconds;
        chorusSeconds += secondsFor ([&]
                                     { chorus.render(); });
    }

    setPerFrameCounters (state, blockSize, seconds, chorusSeconds);
}

bool kernelAvailable (benchmark::State& state, int width)
{
    if (width <= ZARVeloxen::getKernelWidth())
        return true;

    state.SkipWithError ("this processor has no kernel of that width");
    return false;
}

// The lines hold 2^19 samples at 48 kHz and their pages become resident as they are first written: until
// then, the first eleven seconds after a prepare, a block also pays for the pages it touches first. The rows
// measure a session that has played for a while; BM_VeloxenSweptAfterPrepare measures those first seconds.
constexpr int residentLinesSamples = (1 << 19) + 48000;

// Kept out of line so that an instruction count can be limited to the measured blocks
// (valgrind --tool=callgrind --toggle-collect='*renderMeasuredEngineBlock*').
[[gnu::noinline]] void renderMeasuredEngineBlock (EngineRig& engine)
{
    engine.render();
}

void renderEngine (benchmark::State& state, bool scaleMode, int warmUpSamples = residentLinesSamples)
{
    const auto blockSize = (int) state.range (0);
    const auto width = (int) state.range (2);

    if (! kernelAvailable (state, width))
        return;

    EngineRig engine (blockSize, (int) state.range (1), scaleMode, width, warmUpSamples);
    timeBesideChorus (state, blockSize, [&]
                      { renderMeasuredEngineBlock (engine); });
}

void BM_VeloxenSwept (benchmark::State& state) { renderEngine (state, false); }
void BM_VeloxenScaleSequencer (benchmark::State& state) { renderEngine (state, true); }
void BM_VeloxenSweptAfterPrepare (benchmark::State& state) { renderEngine (state, false, (int) sampleRate); }

double median (std::vector<double> values)
{
    std::nth_element (values.begin(), values.begin() + (long) values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Each block runs after the caches were flushed; the block after it, run at once, is the warm figure of the
// same run. The chorus is flushed before its blocks too. The engine starts with its lines resident, as in a
// session that has played for a while; the ratio is that of the medians, so a block the system interrupted
// does not decide it.
void BM_VeloxenSweptCacheCold (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    EngineRig engine (blockSize, (int) state.range (1), false, 0, residentLinesSamples);
    ChorusRig chorus (blockSize);
    CacheEvictor evictor;
    double engineSeconds = 0.0, chorusSeconds = 0.0, warmSeconds = 0.0;
    std::vector<double> cold, warm;

    for (auto _ : state)
    {
        evictor.evict();
        const auto seconds = secondsFor ([&]
                                         { engine.render(); });
        state.SetIterationTime (seconds);
        engineSeconds += seconds;
        cold.push_back (seconds);
        warm.push_back (secondsFor ([&]
                                    { engine.render(); }));
        warmSeconds += warm.back();

        evictor.evict();
        chorusSeconds += secondsFor ([&]
                                     { chorus.render(); });
    }

    setPerFrameCounters (state, blockSize, engineSeconds, chorusSeconds);
    state.counters["warm_ns_per_frame"] = warmSeconds * 1.0e9 / ((double) state.iterations() * blockSize);
    state.counters["cold_median_ns_per_frame"] = median (cold) * 1.0e9 / blockSize;
    state.counters["warm_median_ns_per_frame"] = median (warm) * 1.0e9 / blockSize;
    state.counters["cold_over_warm"] = median (cold) / median (warm);
}

double residentBytes()
{
    long total = 0, resident = 0;

    if (auto* file = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (file, "%ld %ld", &total, &resident) != 2)
            resident = 0;

        std::fclose (file);
    }

    return (double) resident * (double) sysconf (_SC_PAGESIZE);
}

// What a host pays for each instance it loads: construction, prepare at the rate, destruction. The medians
// over the run of all three and of construction and prepare alone, and the memory the instance holds
// resident once prepared.
template <typename MakeAndPrepare>
void measureInstances (benchmark::State& state, MakeAndPrepare&& makeAndPrepare)
{
    std::vector<double> times, prepareTimes;
    double residentAfterPrepare = 0.0;

    for (auto _ : state)
    {
        const auto before = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        auto instance = makeAndPrepare();
        const auto prepared = std::chrono::steady_clock::now();
        residentAfterPrepare = residentBytes() - before;
        instance.reset();
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (seconds);
        times.push_back (seconds);
        prepareTimes.push_back (std::chrono::duration<double> (prepared - start).count());
    }

    state.counters["median_ms"] = median (times) * 1.0e3;
    state.counters["prepare_median_ms"] = median (prepareTimes) * 1.0e3;
    state.counters["resident_MiB"] = residentAfterPrepare / (1024.0 * 1024.0);
}

void BM_EngineInstance (benchmark::State& state)
{
    const auto rate = (float) state.range (0);

    measureInstances (state, [rate]
                      {
                          auto engine = std::make_unique<ZARVeloxen>();
                          engine->prepare (rate, 512.0f);
                          return engine; });
}

void BM_NodeInstance (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ZARStubProcessor stub;
    const auto rate = (double) state.range (0);

    measureInstances (state, [&stub, rate]
                      {
                          auto node = std::make_unique<ZARVeloxenNode> (&stub);
                          node->prepareToPlay (rate, 512);
                          return node; });
}

// The plug-in's settings and log go to a folder of the benchmark's own, for the whole run: the loaded
// module may keep its folders once found.
struct BenchDataHome
{
    BenchDataHome()
    {
        folder.createDirectory();
        setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~BenchDataHome() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("veloxen-bench-" + juce::String (getpid()) + "-", "", false);
};

// The built VST3 as a host runs it: loaded through the framework's hosting, 8 voices, the rest of the
// default sound (the LFO at a quarter note), a block of noise at a time.
struct HostRig
{
    explicit HostRig (int blockSizeToUse)
        : blockSize (blockSizeToUse)
        , input (blockSizeToUse)
        , buffer (2, blockSizeToUse)
    {
        static BenchDataHome dataHome;
        // The binary sits in Veloxen.vst3/Contents/<architecture>/.
        const auto bundle = juce::File (VELOXEN_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        format.findAllTypesForFile (descriptions, bundle.getFullPathName());
        juce::String error;

        if (descriptions.size() == 1)
            instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);

        if (instance == nullptr)
            return;

        const auto voices = makeVeloxenParameterInfo (numVoicesSlot).mappings[0].range.convertTo0to1 (8.0);
        instance->getParameters()[numVoicesSlot]->setValueNotifyingHost ((float) voices);
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }

    ~HostRig()
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    void render()
    {
        buffer.copyFrom (0, 0, input.left.data(), blockSize);
        buffer.copyFrom (1, 0, input.right.data(), blockSize);
        instance->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    int blockSize;
    Input input;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Kept out of line so that an instruction count can be limited to the measured blocks
// (valgrind --tool=callgrind --toggle-collect='*renderMeasuredHostBlock*').
[[gnu::noinline]] void renderMeasuredHostBlock (HostRig& host)
{
    host.render();
}

void renderHost (benchmark::State& state, int warmUpSamples)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto blockSize = (int) state.range (0);
    HostRig host (blockSize);

    if (host.instance == nullptr)
    {
        state.SkipWithError ("the built VST3 did not load");
        return;
    }

    for (int i = 0; i < warmUpSamples / blockSize; ++i)
        host.render();

    if (host.buffer.getMagnitude (0, blockSize) == 0.0f)
    {
        state.SkipWithError ("the built VST3 gave no sound");
        return;
    }

    timeBesideChorus (state, blockSize, [&]
                      { renderMeasuredHostBlock (host); });
}

void BM_HostPath (benchmark::State& state) { renderHost (state, residentLinesSamples); }
void BM_HostPathAfterPrepare (benchmark::State& state) { renderHost (state, (int) sampleRate); }
} // namespace

// 278 samples is the plug-in's own block at 48 kHz. Kernel width 0 is the one the engine picks on this
// processor; 4 forces the SSE2 kernel, 8 the AVX2 one and 16 the AVX-512 one (up to two voices run the
// narrow kernel either way, up to four at most the AVX2 one).
BENCHMARK (BM_VeloxenSwept)->ArgsProduct ({ { 64, 128, 278, 512 }, { 1, 4, 8 }, { 0 } })->ArgNames ({ "block", "voices", "width" })->UseManualTime();
BENCHMARK (BM_VeloxenSwept)->ArgsProduct ({ { 64, 512 }, { 8 }, { 4, 8, 16 } })->ArgNames ({ "block", "voices", "width" })->UseManualTime();
// Voice counts that leave a group of the AVX2 kernel with spare lanes.
BENCHMARK (BM_VeloxenSwept)->ArgsProduct ({ { 64, 512 }, { 3, 5, 6, 7 }, { 8, 16 } })->ArgNames ({ "block", "voices", "width" })->UseManualTime();
BENCHMARK (BM_VeloxenScaleSequencer)->ArgsProduct ({ { 64, 512 }, { 8 }, { 0 } })->ArgNames ({ "block", "voices", "width" })->UseManualTime();
// The first seconds after a prepare, while the lines' pages become resident: counts that end before the
// lines are full (2^19 samples, one second of them played before timing starts).
BENCHMARK (BM_VeloxenSweptAfterPrepare)->Args ({ 64, 8, 0 })->ArgNames ({ "block", "voices", "width" })->UseManualTime()->Iterations (7000);
BENCHMARK (BM_VeloxenSweptAfterPrepare)->Args ({ 512, 8, 0 })->ArgNames ({ "block", "voices", "width" })->UseManualTime()->Iterations (900);
// A fixed count: each iteration sweeps the eviction buffer twice, which dwarfs the block itself.
BENCHMARK (BM_VeloxenSweptCacheCold)->ArgsProduct ({ { 64, 278, 512 }, { 8 } })->ArgNames ({ "block", "voices" })->UseManualTime()->Iterations (300);
BENCHMARK (BM_EngineInstance)->ArgsProduct ({ { 44100, 48000, 96000 } })->ArgNames ({ "rate" })->UseManualTime()->Iterations (15)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NodeInstance)->ArgsProduct ({ { 44100, 48000, 96000 } })->ArgNames ({ "rate" })->UseManualTime()->Iterations (15)->Unit (benchmark::kMillisecond);
// The whole plug-in through its VST3 wrapper, 8 voices; after a prepare as for the engine above.
BENCHMARK (BM_HostPath)->ArgsProduct ({ { 64, 512 } })->ArgNames ({ "block" })->UseManualTime();
BENCHMARK (BM_HostPathAfterPrepare)->Args ({ 64 })->ArgNames ({ "block" })->UseManualTime()->Iterations (7000);
BENCHMARK (BM_HostPathAfterPrepare)->Args ({ 512 })->ArgNames ({ "block" })->UseManualTime()->Iterations (900);

BENCHMARK_MAIN();
