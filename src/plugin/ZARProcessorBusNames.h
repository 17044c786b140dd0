#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The processor's bus names and the two-channel work buffer that each block's input is copied into.
class ZARProcessorBusNames : public ZARProcessorAccess
{
public:
    explicit ZARProcessorBusNames (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}

    const juce::String input { "Input" };
    const juce::String sidechain { "Sidechain" };
    const juce::String output { "Output" };

    juce::AudioBuffer<float> workBuffer;
};
