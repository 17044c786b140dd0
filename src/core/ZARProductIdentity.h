#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The version, host and wrapper texts the log header, the host-facing processor and usage events print.
namespace ZARProductIdentity
{
// "1.0.4r1": the plug-in version, "r" and the build number.
juce::String versionString();

// The framework's name of a recognised host, else "Unknown - " and the host program's name.
juce::String describeHostApplication();

// "Unknown - " and the host program's file name without its extension.
juce::String describeUnknownHost (const juce::String& hostPath);

// The wrapper's name ("VST3", "AAX" …); empty for a type this build does not know.
juce::String wrapperTypeName (juce::AudioProcessor::WrapperType type);
} // namespace ZARProductIdentity
