#pragma once

#include "support/AllocationCounter.h"
#include "support/ZAROfflineRender.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

// Shared by the reliability scenarios: a processor driven the way a host drives it, noise to feed it,
// and the checks every scenario makes on what comes out.
namespace Reliability
{
inline std::unique_ptr<VeloxenAudioProcessor> makePrepared (double sampleRate, int blockSize, int oversamplingStages = 0)
{
    auto processor = ZAROfflineRender::makeProcessor();
    ZAROfflineRender::setOversamplingStages (*processor, oversamplingStages);
    ZAROfflineRender::prepare (*processor, sampleRate, blockSize);
    return processor;
}

inline void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float level = 0.5f)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, level * (2.0f * random.nextFloat() - 1.0f));
}

// What a block of output looked like; summed over a run with +=.
struct OutputReport
{
    long nonFinite = 0;
    long subnormal = 0;
    float peak = 0.0f;

    void add (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);
            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = samples[i];
                if (! std::isfinite (x))
                    ++nonFinite;
                else
                {
                    if (std::fpclassify (x) == FP_SUBNORMAL)
                        ++subnormal;
                    peak = juce::jmax (peak, std::abs (x));
                }
            }
        }
    }

    bool clean() const { return nonFinite == 0 && subnormal == 0; }
};

// One block as the host's audio thread runs it, under the callback lock; returns the heap allocations
// the block made on this thread.
inline long processCounted (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock lock (processor.getCallbackLock());
    ScopedAllocationCounter counter;
    processor.processBlock (buffer, midi);
    return counter.count();
}

// Noise through numBlocks blocks of the buffer's size, adding what came out and what was allocated.
inline void renderNoise (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::Random& random, int numBlocks,
                         OutputReport& report, long& allocations)
{
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        fillNoise (buffer, random);
        allocations += processCounted (processor, buffer, midi);
        report.add (buffer, buffer.getNumSamples());
    }
}

// Sets every parameter as host automation would, to normalised values chosen by valueFor (index).
template <typename ValueFor>
void setAllParameters (juce::AudioProcessor& processor, ValueFor&& valueFor)
{
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, (float) valueFor (i)));
}
} // namespace Reliability
