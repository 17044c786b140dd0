#include "core/ZARProductIdentity.h"

#include "constants/ZARConstants.h"

juce::String ZARProductIdentity::versionString()
{
    return juce::String (JucePlugin_VersionString) + "r" + ZARBuildNumber;
}

juce::String ZARProductIdentity::wrapperTypeName (juce::AudioProcessor::WrapperType type)
{
    static const char* const names[] = { "Undefined", "VST", "VST3", "AU", "AUv3", "AAX", "Standalone", "Unity", "LV2" };
    return juce::isPositiveAndBelow ((int) type, 9) ? names[(int) type] : "";
}
