/*
 * Builds one oversampler per stage count ahead of time and later switches between them by moving a
 * pointer. allocate fills the arrays indexed by stage count, holding each oversampler and its MIDI
 * offsets, and select copies one index's entries into the public fields that the processor reads
 * for each block. allocate must run first, because select only picks up what it left behind.
 */
#include "plugin/ZARProcessingContext.h"

#include <cmath>

namespace
{
constexpr int numChannels = 2;

// The half-band designs the framework uses for its 2x stages with maximum quality off; the oversampler
// exposes only its total latency, so the up and down halves are taken from the same designs.
float upTransitionWidth (int stage) { return 0.12f * (stage == 0 ? 0.5f : 1.0f); }
float downTransitionWidth (int stage) { return 0.15f * (stage == 0 ? 0.5f : 1.0f); }
float upStopbandGain (int stage) { return -70.0f + 8.0f * (float) stage; }
float downStopbandGain (int stage) { return -60.0f + 8.0f * (float) stage; }

// Designs a whole filter just to read its order, which is slow work and is therefore done only
// from allocate.
int halfBandOrder (float transitionWidth, float stopbandGain)
{
    return (int) juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (transitionWidth, stopbandGain)
        ->getFilterOrder();
}

// Half the filter order at the stage's output rate, divided down to host samples; summed in single
// precision and rounded half away from zero.
std::pair<int, int> midiOffsetsFor (int numStages)
{
    float upSum = 0.0f, downSum = 0.0f, product = 1.0f;
    for (int stage = 0; stage < numStages; ++stage)
    {
        product *= 2.0f;
        // A filter of order 40 delays by 20 samples at its own rate: 10 host samples in stage 0,
        // where product is 2, and 5 in stage 1, where it is 4.
        upSum += (float) halfBandOrder (upTransitionWidth (stage), upStopbandGain (stage)) * 0.5f / product;
        downSum += (float) halfBandOrder (downTransitionWidth (stage), downStopbandGain (stage)) * 0.5f / product;
    }
    return { (int) std::round (upSum), (int) std::round (downSum) };
}
} // namespace

ZARProcessingContext::ZARProcessingContext (ZARProcessorInterface* ownerInterface)
    : owner (ownerInterface)
{
}

void ZARProcessingContext::allocate (int maximumBlockSize)
{
    numInputChannels = numChannels;
    numOutputChannels = numChannels;
    channelPointers.resize ((size_t) numChannels);
    // The loop below destroys the oversampler this may point to, so it stays null until select
    // runs.
    oversampler = nullptr;

    for (int stages = 0; stages <= maxStages; ++stages)
    {
        auto built = std::make_unique<Oversampler> ((size_t) numChannels, (size_t) stages,
                                                    Oversampler::filterHalfBandFIREquiripple,
                                                    false, false);
        built->initProcessing ((size_t) juce::jmax (1, maximumBlockSize));
        oversamplers[(size_t) stages] = std::move (built);
        std::tie (midiInOffsets[(size_t) stages], midiOutOffsets[(size_t) stages]) = midiOffsetsFor (stages);
    }

    graphMidi.ensureSize (512);
    midiInCarry.ensureSize (128);
    midiOutCarry.ensureSize (128);
    allocatedBlockSize = maximumBlockSize;
}

void ZARProcessingContext::select (int numStages, double sampleRate, int maximumBlockSize) noexcept
{
    // Two stages at 48000 Hz with blocks of 512 give factor 4, 192000 Hz and blocks of 2048.
    const auto stages = (size_t) juce::jlimit (0, maxStages, numStages);

    oversamplingFactor = 1;
    oversampledSampleRate = sampleRate;
    oversampledBlockSize = maximumBlockSize;
    for (size_t i = 0; i < stages; ++i)
    {
        oversamplingFactor *= 2;
        oversampledSampleRate *= 2.0;
        oversampledBlockSize *= 2;
    }

    oversampler = oversamplers[stages].get();
    if (oversampler != nullptr)
        oversampler->reset();

    // Carried events are positioned for the previous factor and block, so they cannot survive a
    // switch.
    graphMidi.clear();
    midiInCarry.clear();
    midiOutCarry.clear();
    midiInOffset = midiInOffsets[stages];
    midiOutOffset = midiOutOffsets[stages];
}

float ZARProcessingContext::getMaximumOversamplerLatency() const noexcept
{
    float latency = 0.0f;
    for (const auto& built : oversamplers)
        if (built != nullptr)
            latency = juce::jmax (latency, built->getLatencyInSamples());
    return latency;
}
