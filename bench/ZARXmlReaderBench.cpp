#include "core/ZARXmlReader.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/HostileDocuments.h"
#include "support/StateChunkBytes.h"

#include <benchmark/benchmark.h>

// Reading a document costs time in proportion to its length, escapes included; the framework's reader,
// run beside it as the yardstick, copies the value for each escape and grows with their square.
namespace
{
juce::String escapes (int count)
{
    return "<Veloxen x=\"" + HostileDocuments::repeat ("&amp;", count) + "\"/>";
}

constexpr ZARXmlReader::Limits unbounded { 64u * 1024u * 1024u, 64, 1 << 30, 1 << 30, 1 << 20, 1 << 20, 1 << 20 };

void BM_OwnReaderEscapes (benchmark::State& state)
{
    const auto text = escapes ((int) state.range (0));
    for (auto _ : state)
    {
        juce::String error;
        benchmark::DoNotOptimize (ZARXmlReader::parse (text, unbounded, error));
    }
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_OwnReaderEscapes)->RangeMultiplier (2)->Range (12500, 400000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

void BM_FrameworkReaderEscapes (benchmark::State& state)
{
    const auto text = escapes ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::parseXML (text));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_FrameworkReaderEscapes)->RangeMultiplier (2)->Range (12500, 100000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oNSquared);

// Each hostile document restored as a state chunk by a whole processor: load or refusal, end to end.
void BM_RestoreHostileState (benchmark::State& state)
{
    const auto table = HostileDocuments::table();
    const auto& document = table[(size_t) state.range (0)];
    const auto text = document.text (HostileDocuments::Shape { "Veloxen", false });
    const auto chunk = chunkAround (text);

    juce::ScopedJuceInitialiser_GUI juce;
    VeloxenAudioProcessor processor;
    for (auto _ : state)
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    state.SetLabel (document.name);
}
BENCHMARK (BM_RestoreHostileState)->DenseRange (0, (int) HostileDocuments::table().size() - 1)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
