#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// One entry of a saved "Connections" section, read into node ids and channel numbers. Saved states come
// from anyone: an entry naming a node or a port this graph does not have reads as nothing.
class ZARConnectionState
{
public:
    struct Entry
    {
        juce::uint32 sourceNode;
        int sourceChannel;
        juce::uint32 destinationNode;
        int destinationChannel;
    };

    static std::optional<Entry> read (const juce::ValueTree& child);

    // Whether the section connects the audio input to the effect and the effect to the audio output: this
    // graph is one chain, and a section that breaks it would leave the plug-in silent.
    static bool carriesInputThroughEffect (const juce::ValueTree& section);
};
