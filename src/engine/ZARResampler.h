#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Converts a whole channel held in memory to another sample rate, at 24-bit quality (linear phase),
// for samples loaded from disk. Not for the audio thread: it allocates.
class ZARResampler
{
public:
    ZARResampler (double sourceRate, double destinationRate);

    // Output length for an input of this length: the input's duration at the new rate, rounded.
    int getOutputLength (int inputLength) const noexcept;

    // Writes getOutputLength (inputLength) samples to destination; false when the converter fails.
    bool process (const float* source, int inputLength, float* destination) const;

private:
    double sourceRate, destinationRate;
};
