/*
 * Names the protected WAV format and lists the sample rates and bit depths it reports.
 */
#include "engine/samples/ZARTarnwickWavFormat.h"

#include "constants/ZARConstants.h"

// Wave table files have their own extension but go through the same inner WAV reader.
ZARTarnwickWavFormat::ZARTarnwickWavFormat()
    : ZARProtectedAudioFormat ("Tarnwick Audio Wav",
                               juce::StringArray { ZARSampleFileExtensions::protectedWav, ZARSampleFileExtensions::protectedWaveTable })
{
}

juce::Array<int> ZARTarnwickWavFormat::getPossibleSampleRates()
{
    return { 8000, 11025, 12000, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000 };
}

juce::Array<int> ZARTarnwickWavFormat::getPossibleBitDepths() { return { 8, 16, 24, 32 }; }
