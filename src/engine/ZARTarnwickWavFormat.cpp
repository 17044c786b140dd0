/*
 * Names a format and its two extensions for JUCE; createReaderFor returns null and deletes the
 * stream only on request.
 */
#include "engine/ZARTarnwickWavFormat.h"

ZARTarnwickWavFormat::ZARTarnwickWavFormat()
    : juce::AudioFormat ("Tarnwick Audio Wav", juce::StringArray { ".tw_wav", ".tw_table" })
{
}

juce::AudioFormatReader* ZARTarnwickWavFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (deleteStreamIfOpeningFails)
        delete sourceStream;
    return nullptr;
}
