/*
 * Holds one audio file as a float buffer that the inherited left and right pointers look straight
 * into. Loading empties the sample first and fills the fields only once the read has succeeded,
 * while resampling swaps in a finished copy. Both end in pointAtBuffer(), since replacing the
 * buffer's storage leaves the earlier pointers dangling.
 */
#include "engine/ZARInMemorySample.h"

#include "engine/ZARResampler.h"

#include <limits>

ZARInMemorySample::ZARInMemorySample (juce::AudioFormatManager& formatManagerToUse)
    : formatManager (formatManagerToUse)
{
}

ZARInMemorySample::~ZARInMemorySample() = default;

void ZARInMemorySample::unload()
{
    loaded = false;
    length = 0;
    numChannels = 0;
    sampleRate = 0.0;
    left = right = nullptr;
    reader.reset();
    audio.setSize (0, 0);
    file = juce::File();
}

// A mono sample gets right equal to left, so both sides read the same data; without channels both
// are null.
void ZARInMemorySample::pointAtBuffer()
{
    numChannels = audio.getNumChannels();
    length = audio.getNumSamples();
    left = numChannels > 0 ? audio.getReadPointer (0) : nullptr;
    right = numChannels > 1 ? audio.getReadPointer (1) : left;
}

int ZARInMemorySample::load (const juce::File& fileToLoad)
{
    unload();

    if (fileToLoad.getFullPathName().isEmpty() || ! fileToLoad.exists())
        return missingFile;
    if (fileToLoad.isDirectory())
        return notAFile;

    std::unique_ptr<juce::AudioFormatReader> newReader (formatManager.createReaderFor (fileToLoad));
    if (newReader == nullptr || newReader->numChannels == 0)
        return unreadable;
    // Frames are counted in int from here on, so this bound keeps the cast below lossless. A
    // length of zero passes and loads as an empty sample.
    if (newReader->lengthInSamples < 0 || newReader->lengthInSamples > std::numeric_limits<int>::max())
        return tooLong;

    const auto channels = (int) juce::jmin (2u, newReader->numChannels);
    const auto frames = (int) newReader->lengthInSamples;
    audio.setSize (channels, frames);
    audio.clear();
    if (frames > 0 && ! newReader->read (&audio, 0, frames, 0, true, channels > 1))
    {
        audio.setSize (0, 0);
        return unreadable;
    }

    reader = std::move (newReader);
    file = fileToLoad;
    sampleRate = reader->sampleRate;
    pointAtBuffer();
    loaded = true;
    return loadedOk;
}

void ZARInMemorySample::resample (float newSampleRate)
{
    if (! loaded || length <= 0 || newSampleRate <= 0.0f || (double) newSampleRate == sampleRate)
        return;

    const ZARResampler resampler (sampleRate, (double) newSampleRate);
    const auto newLength = resampler.getOutputLength (length);
    if (newLength <= 0)
        return;

    // Converted aside: audio, rate and pointers stay untouched until every channel has succeeded.
    juce::AudioBuffer<float> converted (numChannels, newLength);
    for (int channel = 0; channel < numChannels; ++channel)
        if (! resampler.process (audio.getReadPointer (channel), length, converted.getWritePointer (channel)))
            return; // keep the sample as it was rather than half converted

    // The old storage goes here, so left and right are stale until pointAtBuffer() runs.
    audio = std::move (converted);
    sampleRate = (double) newSampleRate;
    pointAtBuffer();
}
