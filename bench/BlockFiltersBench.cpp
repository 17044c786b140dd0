/*
 * Times two in-place biquad implementations on blocks of 64 and 512 samples. Each benchmark builds
 * its own setup, which designs the section and fills the noise before the timed loop starts. Every
 * iteration then reloads the block, filters it and forces the result to memory, and the shared
 * report turns the iteration count into a per-sample figure.
 */
#include "dsp_routines/BlockFilters.h"
#include "dsp_routines/FilterDesign.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <random>
#include <vector>

// The routine library's double-precision biquad against JUCE's IIR filter on the same section
// (a resonant 1 kHz low-pass at 48 kHz) and the same noise, time per sample.
namespace
{
struct BiquadSetup
{
    explicit BiquadSetup (int blockSize)
        : input ((size_t) blockSize)
    {
        filterDesignBiquad (den, num, 1000.0f / 48000.0f, 2.0f, filterTypeLowPass, 0.0f);
        // The fixed seed gives both benchmarks identical noise for a given block size.
        std::mt19937 rng (5);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

        for (auto& s : input)
            s = noise (rng);
    }

    double den[3] {}, num[3] {};
    std::vector<float> input;
};

// Call after the timed loop, when the iteration count is final. Rate plus invert yields elapsed
// seconds over samples: 1000 iterations of 64 samples in 128 microseconds give 2e-9.
void reportPerSample (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FilterBiquadDouble (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const BiquadSetup setup (blockSize);
    std::vector<float> block ((size_t) blockSize);
    double filterState[2] {};

    for (auto _ : state)
    {
        // Filtering overwrites the block, so without this copy each pass would filter the previous
        // output again. The copy is timed too.
        std::copy (setup.input.begin(), setup.input.end(), block.begin());
        filterBiquadDouble (block.data(), blockSize, setup.den, setup.num, filterState);
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}

void BM_JuceIirFilterDouble (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const BiquadSetup setup (blockSize);
    // The filter's reference-counted pointer owns the coefficients. The leading denominator term
    // is passed as 1.0, not read from den[0].
    juce::dsp::IIR::Filter<double> filter (new juce::dsp::IIR::Coefficients<double> (setup.num[0], setup.num[1], setup.num[2],
                                                                                     1.0, setup.den[1], setup.den[2]));
    filter.prepare ({ 48000.0, (juce::uint32) blockSize, 1 });
    std::vector<double> block ((size_t) blockSize);
    double* channels[] { block.data() };
    // The audio block only refers to the samples, so the vector must outlive it and keep its size.
    juce::dsp::AudioBlock<double> audioBlock (channels, 1, (size_t) blockSize);

    for (auto _ : state)
    {
        // This copy also widens float to double, a cost included in this row's time.
        std::copy (setup.input.begin(), setup.input.end(), block.begin());
        filter.process (juce::dsp::ProcessContextReplacing<double> (audioBlock));
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}
} // namespace

BENCHMARK (BM_FilterBiquadDouble)->Arg (64)->Arg (512)->ArgNames ({ "block" });
BENCHMARK (BM_JuceIirFilterDouble)->Arg (64)->Arg (512)->ArgNames ({ "block" });
