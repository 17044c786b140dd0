/*
 * Describes an audio format to JUCE by its name and extensions, for mono and stereo alike. The
 * rate and bit-depth lists are empty and createWriterFor returns null, so nothing can be written
 * in this format.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Protected sample files, read through a byte-transforming stream.
class ZARTarnwickWavFormat : public juce::AudioFormat
{
public:
    ZARTarnwickWavFormat();

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }
};
