#pragma once

#include "core/ZARGlobalProperties.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/BusLayouts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// Drives a processor as a host's wrapper would, offline: wrapper type, bus layout, rate and block size
// set before prepare, a play head the test moves by hand.
namespace ZAROfflineRender
{
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }

    PositionInfo info;
    bool hasPosition = true;
};

inline std::unique_ptr<VeloxenAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<VeloxenAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

inline void setOversamplingStages (VeloxenAudioProcessor& processor, int stages)
{
    processor.getGlobalProperties()->getTree().setProperty ("OversamplingFactor", stages, nullptr);
}

inline void prepare (VeloxenAudioProcessor& processor, double sampleRate, int blockSize, bool monoInput = false)
{
    if (monoInput)
    {
        processor.setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()));
    }
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

// The host's state chunk, as a host saves it and hands it back.
inline juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// All eight voices sound: every delay line is written.
inline void soundEightVoices (juce::AudioProcessor& processor)
{
    processor.getParameters()[numVoicesSlot]->setValueNotifyingHost (1.0f);
}

// A host state of eight voices with this oversampling and internal block size.
inline juce::MemoryBlock stateWithProcessing (int oversamplingStages, int blockSizeIndex)
{
    auto source = makeProcessor();
    soundEightVoices (*source);
    setOversamplingStages (*source, oversamplingStages);
    source->getGlobalProperties()->getTree().setProperty ("InternalBlockSize", blockSizeIndex, nullptr);
    return stateOf (*source);
}

// Frame tests measure the processor around the effect: a bypassed effect node passes its input through.
inline void bypassEffectNode (juce::AudioProcessor& processor)
{
    if (auto* services = dynamic_cast<ZARProcessorInterface*> (&processor))
        services->getAudioGraphManager()->setNodeBypassed (3, true);
}

// Renders a signal (the same on every input channel) through processBlock in blocks of blockSize;
// returns the two output channels.
inline std::vector<std::vector<float>> render (VeloxenAudioProcessor& processor, const std::vector<float>& input, int blockSize,
                                               bool bypassed = false)
{
    std::vector<std::vector<float>> output (2, std::vector<float> (input.size()));
    const auto channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const auto n = (int) juce::jmin ((size_t) blockSize, input.size() - start);
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        for (int channel = 0; channel < processor.getTotalNumInputChannels(); ++channel)
            buffer.copyFrom (channel, 0, input.data() + start, n);

        const juce::ScopedLock scope (processor.getCallbackLock());
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            std::copy (buffer.getReadPointer (channel), buffer.getReadPointer (channel) + n, output[(size_t) channel].begin() + (std::ptrdiff_t) start);
    }
    return output;
}
} // namespace ZAROfflineRender
