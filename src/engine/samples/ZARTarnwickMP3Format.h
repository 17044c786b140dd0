#pragma once

#include "engine/samples/ZARProtectedAudioFormat.h"

// The maker's MP3 sample files, stored with their bytes transformed.
class ZARTarnwickMP3Format : public ZARProtectedAudioFormat<juce::MP3AudioFormat>
{
public:
    ZARTarnwickMP3Format();

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
};
