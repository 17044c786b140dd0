#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

class ZARProcessorInterface;

// The processor's oversampling record. The oversamplers of all three factors are built together when
// the host prepares, so a factor change requested later can be made on the audio thread by selecting
// one, without allocating.
class ZARProcessingContext
{
public:
    using Oversampler = juce::dsp::Oversampling<float>;

    static constexpr int maxStages = 2;

    explicit ZARProcessingContext (ZARProcessorInterface* ownerInterface);

    // Builds the three oversamplers for blocks of up to maximumBlockSize host samples, replacing any
    // earlier ones, and reserves the MIDI buffers. Allocates: not for the audio thread.
    void allocate (int maximumBlockSize);

    // The largest latency, in host samples, of the three oversamplers.
    float getMaximumOversamplerLatency() const noexcept;

    bool isAllocatedFor (int maximumBlockSize) const noexcept { return allocatedBlockSize == maximumBlockSize && maximumBlockSize > 0; }

    // Makes the oversampler with this many 2x stages (clamped to 0..2) current and resets it, and sets
    // the factor, the oversampled rate and block size and the MIDI offsets. Never allocates.
    void select (int numStages, double sampleRate, int maximumBlockSize) noexcept;

    ZARProcessorInterface* owner = nullptr;
    int numInputChannels = 2;
    int numOutputChannels = 2;
    Oversampler* oversampler = nullptr;
    std::vector<float*> channelPointers;
    int oversamplingFactor = 1;
    double oversampledSampleRate = 0.0;
    int oversampledBlockSize = 0;
    juce::MidiBuffer graphMidi;
    juce::MidiBuffer midiInCarry;
    juce::MidiBuffer midiOutCarry;
    int midiInOffset = 0;
    int midiOutOffset = 0;

private:
    std::array<std::unique_ptr<Oversampler>, maxStages + 1> oversamplers;
    std::array<int, maxStages + 1> midiInOffsets {};
    std::array<int, maxStages + 1> midiOutOffsets {};
    int allocatedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE (ZARProcessingContext)
};
