/*
 * Composes short display texts from the build constants and JUCE's host detection, with the host
 * program's file name as the fallback.
 */
#include "core/ZARProductIdentity.h"

#include "constants/ZARConstants.h"

juce::String ZARProductIdentity::versionString()
{
    return juce::String (JucePlugin_VersionString) + "r" + ZARBuildNumber;
}

juce::String ZARProductIdentity::wrapperTypeName (juce::AudioProcessor::WrapperType type)
{
    // Indexed by the value of JUCE's wrapper enum, so the order must follow it and the 9 below
    // must match the number of names.
    static const char* const names[] = { "Undefined", "VST", "VST3", "AU", "AUv3", "AAX", "Standalone", "Unity", "LV2" };
    return juce::isPositiveAndBelow ((int) type, 9) ? names[(int) type] : "";
}

juce::String ZARProductIdentity::describeHostApplication()
{
    const juce::PluginHostType host;
    if (host.type != juce::PluginHostType::UnknownHost)
        return host.getHostDescription();

    return describeUnknownHost (juce::PluginHostType::getHostPath());
}

// For "/opt/My Host.bin" the result is "Unknown - My Host". A path without a slash or a dot is
// kept whole at that step.
juce::String ZARProductIdentity::describeUnknownHost (const juce::String& hostPath)
{
    // Only the file name is trimmed: the prefix keeps its space, so an empty path gives "Unknown - ".
    const auto stem = hostPath.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
    return "Unknown - " + stem.trim();
}
