#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The version and wrapper texts the log header and the host-facing processor both print.
namespace ZARProductIdentity
{
// "1.0.4r1": the plug-in version, "r" and the build number.
juce::String versionString();

// The wrapper's name ("VST3", "AAX" …); empty for a type this build does not know.
juce::String wrapperTypeName (juce::AudioProcessor::WrapperType type);
} // namespace ZARProductIdentity
