#pragma once

#include "engine/samples/ZARProtectedAudioFormat.h"

// The maker's WAV sample files, stored with their bytes transformed.
class ZARTarnwickWavFormat : public ZARProtectedAudioFormat<juce::WavAudioFormat>
{
public:
    ZARTarnwickWavFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
};
