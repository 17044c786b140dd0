/*
 * Names the protected MP3 format and the one extension it claims.
 */
#include "engine/samples/ZARTarnwickMP3Format.h"

#include "constants/ZARConstants.h"

ZARTarnwickMP3Format::ZARTarnwickMP3Format()
    : ZARProtectedAudioFormat ("Tarnwick Audio Mp3", juce::StringArray { ZARSampleFileExtensions::protectedMp3 })
{
}
