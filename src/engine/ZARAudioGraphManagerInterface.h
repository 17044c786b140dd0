#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ZARProcessorNodeBase;

// The graph as every subsystem sees it. Node ids: 1 audio in, 2 MIDI in, 3 effect node, 4 audio out, 5 MIDI out.
class ZARAudioGraphManagerInterface
{
public:
    virtual ~ZARAudioGraphManagerInterface() = default;

    virtual ZARProcessorNodeBase* getProcessorNode (int nodeId) = 0;
    virtual juce::Array<ZARProcessorNodeBase*> getProcessorNodes() = 0;
    virtual void rebuildIfPending() = 0;
    virtual bool addConnection (int sourceNode, int sourceChannel, int destinationNode, int destinationChannel, bool alsoNextChannel) = 0;
    virtual void setTopologyUpdatesEnabled (bool enabled) = 0;
    virtual void markTopologyChanged() = 0;
    virtual juce::ValueTree getGraphState() = 0;
    virtual void setGraphState (const juce::ValueTree& state) = 0;
    virtual void setNodeBypassed (int nodeId, bool bypassed) = 0;
    virtual bool isNodeBypassed (int nodeId) = 0;
};
