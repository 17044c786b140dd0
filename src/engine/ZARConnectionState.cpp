#include "engine/ZARConnectionState.h"

#include "constants/ZARConstants.h"
#include "engine/ZARAudioGraphManagerInterface.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace
{
constexpr auto chainInputNodeId = ZARAudioGraphManagerInterface::audioInNodeId;
constexpr auto chainEffectNodeId = ZARAudioGraphManagerInterface::effectNodeId;
constexpr auto chainOutputNodeId = ZARAudioGraphManagerInterface::audioOutNodeId;
constexpr int stereoChannelsPerNode = 2;

// The I/O nodes' channels are plain numbers read like atol(): the leading integer, 0 without one;
// the effect node's are port names, -1 for a name it does not have.
int channelFromText (juce::uint32 nodeId, const juce::String& text, const std::map<juce::String, int>& portNames)
{
    if (nodeId == chainEffectNodeId)
    {
        const auto found = portNames.find (text);
        return found != portNames.end() ? found->second : -1;
    }

    errno = 0;
    const auto value = std::strtol (text.toRawUTF8(), nullptr, 10);
    // Out of range would wrap into some other channel: refuse it instead.
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return -1;
    return (int) value;
}

// Channels 0 and 1 are the stereo audio of every node; the MIDI channel carries no sound.
bool isStereoAudioChannel (int channel)
{
    return juce::isPositiveAndBelow (channel, stereoChannelsPerNode);
}
} // namespace

std::optional<ZARConnectionState::Entry> ZARConnectionState::read (const juce::ValueTree& child)
{
    if (! child.hasType (ZARConnectionIds::connection))
        return {};

    const auto sourceId = getNodeTypeId (child[ZARConnectionIds::sourceNode].toString());
    const auto destinationId = getNodeTypeId (child[ZARConnectionIds::destinationNode].toString());
    if (sourceId < 0 || destinationId < 0)
        return {};

    const Entry entry { (juce::uint32) sourceId,
                        channelFromText ((juce::uint32) sourceId, child[ZARConnectionIds::sourceChannel].toString(), ZARNodePortNames::outputNameToNumber),
                        (juce::uint32) destinationId,
                        channelFromText ((juce::uint32) destinationId, child[ZARConnectionIds::destinationChannel].toString(),
                                         ZARNodePortNames::inputNameToNumber) };
    if (entry.sourceChannel == -1 || entry.destinationChannel == -1)
        return {};
    return entry;
}

bool ZARConnectionState::carriesInputThroughEffect (const juce::ValueTree& section)
{
    bool intoEffect = false, outOfEffect = false;
    for (const auto& child : section)
    {
        if (const auto entry = read (child))
        {
            const auto audio = isStereoAudioChannel (entry->sourceChannel) && isStereoAudioChannel (entry->destinationChannel);
            intoEffect = intoEffect || (audio && entry->sourceNode == chainInputNodeId && entry->destinationNode == chainEffectNodeId);
            outOfEffect = outOfEffect || (audio && entry->sourceNode == chainEffectNodeId && entry->destinationNode == chainOutputNodeId);
        }
    }
    return intoEffect && outOfEffect;
}
