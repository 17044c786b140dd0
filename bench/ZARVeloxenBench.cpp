#include "engine/dsp/ZARVeloxen.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <random>
#include <vector>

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

void reportPerFrame (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

void renderEngine (benchmark::State& state, bool scaleMode)
{
    const auto blockSize = (int) state.range (0);
    const auto voices = (int) state.range (1);

    auto engine = std::make_unique<ZARVeloxen>();
    const auto width = state.range (2);

    if (width != 0)
    {
        if (width > ZARVeloxen::getKernelWidth())
        {
            state.SkipWithError ("this processor has no kernel of that width");
            return;
        }

        engine->setKernelWidth ((int) width);
    }

    engine->prepare (sampleRate, (float) blockSize);
    const auto settings = sweptSettings (voices, blockSize, scaleMode);
    Input input (blockSize);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    auto render = [&]
    {
        engine->setSettings (settings, false);
        left = input.left;
        right = input.right;
        engine->processBlock (left.data(), right.data(), blockSize);
        engine->applyOutputStage (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    };

    // Past the voices' fade-in and the first sweep ramps.
    for (int i = 0; i < (int) sampleRate / blockSize; ++i)
        render();

    for (auto _ : state)
        render();

    reportPerFrame (state, blockSize);
}

void BM_VeloxenSwept (benchmark::State& state) { renderEngine (state, false); }
void BM_VeloxenScaleSequencer (benchmark::State& state) { renderEngine (state, true); }

void BM_JuceChorus (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);

    juce::dsp::Chorus<float> chorus;
    chorus.prepare ({ (double) sampleRate, (juce::uint32) blockSize, 2 });
    chorus.setRate (1.0f);
    chorus.setDepth (0.5f);
    chorus.setFeedback (0.7f);
    chorus.setMix (0.5f);

    Input input (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, input.left.data(), blockSize);
        buffer.copyFrom (1, 0, input.right.data(), blockSize);
        juce::dsp::AudioBlock<float> block (buffer);
        chorus.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerFrame (state, blockSize);
}
} // namespace

// Kernel width 0 is the one the engine picks on this processor; 4 forces the SSE2 kernel and 8 the
// AVX2 one (one or two voices run the narrow kernel either way).
BENCHMARK (BM_VeloxenSwept)->ArgsProduct ({ { 64, 512 }, { 1, 4, 8 }, { 0, 4, 8 } })->ArgNames ({ "block", "voices", "width" });
BENCHMARK (BM_VeloxenScaleSequencer)->ArgsProduct ({ { 64, 512 }, { 8 }, { 0 } })->ArgNames ({ "block", "voices", "width" });
BENCHMARK (BM_JuceChorus)->Arg (64)->Arg (512)->ArgNames ({ "block" });

BENCHMARK_MAIN();
