#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Converts a whole channel held in memory to another sample rate, at the converter's very high quality (linear phase),
// for samples loaded from disk. Not for the audio thread: it allocates.
class ZARResampler
{
public:
    ZARResampler (double sourceRate, double destinationRate);

    // Fills exactly outputLength samples of destination; false when the converter fails.
    bool process (const float* source, int inputLength, float* destination, int outputLength) const;

private:
    double sourceRate, destinationRate;
};
