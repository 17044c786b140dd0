/*
 * Names a format and its extension for JUCE; createReaderFor returns null and deletes the stream
 * only on request.
 */
#include "engine/ZARTarnwickMP3Format.h"

ZARTarnwickMP3Format::ZARTarnwickMP3Format()
    : juce::AudioFormat ("Tarnwick Audio Mp3", juce::StringArray { ".tw_mp3" })
{
}

juce::AudioFormatReader* ZARTarnwickMP3Format::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (deleteStreamIfOpeningFails)
        delete sourceStream;
    return nullptr;
}
