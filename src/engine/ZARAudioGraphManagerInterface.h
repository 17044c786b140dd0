#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ZARProcessorNodeBase;

// The graph as every subsystem sees it. Node ids: 1 audio in, 2 MIDI in, 3 effect node, 4 audio out,
// 5 MIDI out; channel 4096 is a node's MIDI stream.
class ZARAudioGraphManagerInterface
{
public:
    // Hears of every rebuild of the rendering sequence, always on the message thread.
    class GraphListener
    {
    public:
        virtual ~GraphListener() = default;
        virtual void graphRebuilt() = 0;
    };

    // An entry of the input or output descriptor lists; nothing fills them yet.
    struct NodeDescriptor
    {
        juce::String name;
        juce::uint32 nodeId = 0;
        int channel = 0;
    };

    // The fixed ids of the graph's five nodes.
    static constexpr juce::uint32 audioInNodeId = 1, midiInNodeId = 2, effectNodeId = 3, audioOutNodeId = 4, midiOutNodeId = 5;

    virtual ~ZARAudioGraphManagerInterface() = default;

    virtual ZARProcessorNodeBase* getProcessorNode (juce::uint32 nodeId) = 0;
    virtual juce::Array<ZARProcessorNodeBase*> getProcessorNodes() = 0;
    virtual void addConnection (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel, bool alsoNextChannel) = 0;
    virtual void removeConnection (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel, bool alsoNextChannel) = 0;
    virtual bool isConnected (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel) = 0;
    // For a modulation channel: whether the modulation arriving there is itself depth-modulated.
    virtual bool getNodeChannelFlag (juce::uint32 nodeId, int channel) = 0;
    virtual bool isDirectlyConnected (juce::uint32 nodeA, juce::uint32 nodeB) = 0;
    virtual bool isNodeInputConnected (juce::uint32 nodeId, int channel) = 0;
    virtual void disconnectChannel (juce::uint32 nodeId, int channel) = 0;
    // All bits set when nothing feeds the channel.
    virtual juce::uint32 getSourceNode (juce::uint32 nodeId, int channel) = 0;
    virtual void setNodeBypassed (juce::uint32 nodeId, bool bypassed) = 0;
    virtual bool isNodeBypassed (juce::uint32 nodeId) = 0;
    virtual NodeDescriptor* getInputNodeAt (int index) = 0;
    virtual NodeDescriptor* getOutputNodeAt (int index) = 0;
    virtual juce::ValueTree getGraphState (const juce::String& typeName) = 0;
    virtual void setGraphState (const juce::ValueTree& state) = 0;
    // Nests: every false needs its own true before rebuilds run again.
    virtual void setTopologyUpdatesEnabled (bool enabled) = 0;
    virtual void resetGraph() = 0;
    virtual void prepareNode (juce::uint32 nodeId) = 0;
    virtual void releaseNode (juce::uint32 nodeId) = 0;
    virtual bool hasBeenPrepared() = 0;
    virtual void requestRebuild() = 0;
    virtual void markTopologyChanged() = 0;
    virtual bool isTopologyChangePending() = 0;
    virtual void addGraphListener (GraphListener* listener) = 0;
    virtual void removeGraphListener (GraphListener* listener) = 0;
};
