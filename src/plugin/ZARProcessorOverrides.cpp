/*
 * Answers the host's questions about bus layouts and parameter identifiers, and passes on version,
 * host and wrapper names from ZARProductIdentity.
 */
#include "plugin/ZARProcessorOverrides.h"

#include "constants/ZARConstants.h"
#include "core/ZARProductIdentity.h"

bool ZARProcessorOverrides::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing bus reads as an empty channel set, which fails both tests, so a layout needs an
    // input and an output. Mono or stereo in with stereo out passes; mono out is refused. Further
    // buses are not looked at.
    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.inputBuses.getReference (0);
    if (input != juce::AudioChannelSet::mono() && input != juce::AudioChannelSet::stereo())
        return false;

    const auto output = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.outputBuses.getReference (0);
    return output == juce::AudioChannelSet::stereo();
}

juce::String ZARProcessorOverrides::getParameterID (int index)
{
    const auto& parameters = getParameters();
    if (juce::isPositiveAndBelow (index, parameters.size()))
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[index]))
        {
            if (wrapperType != wrapperType_AAX)
                return withId->paramID;

            // AAX identifiers must be shorter than 32 characters; the IDs differ at their ends, so reversed
            // and cut they stay distinct.
            const auto utf8 = withId->paramID.toStdString();
            // An ID of 40 characters keeps its last 31, in reverse order. The reversal works byte
            // by byte, so IDs have to be plain ASCII.
            const std::string reversed (utf8.rbegin(), utf8.rend());
            return juce::String (reversed).substring (0, 31);
        }
    }

    // Reached for an index out of range or a parameter without an ID of its own.
    return juce::String (index);
}

juce::String ZARProcessorOverrides::getVersionString()
{
    return ZARProductIdentity::versionString();
}

juce::String ZARProcessorOverrides::describeHostApplication()
{
    return ZARProductIdentity::describeHostApplication();
}

juce::String ZARProcessorOverrides::describeUnknownHost (const juce::String& hostPath)
{
    return ZARProductIdentity::describeUnknownHost (hostPath);
}

juce::String ZARProcessorOverrides::getWrapperTypeName (WrapperType type)
{
    return ZARProductIdentity::wrapperTypeName (type);
}
