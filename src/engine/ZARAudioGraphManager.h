#pragma once

#include "core/ZARProcessorAccess.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/graph/AudioProcessorGraph.h"
#include "parameters/ZARSafeListenerList.h"

#include <atomic>

// The plug-in's one processing graph with the services the rest of the system reaches it through.
// Every topology operation goes through the graph's own suspension counter and rebuild request, and
// keeps the processing nodes' channel records in line with the connections that exist.
class ZARAudioGraphManager : public TarnwickAudio::AudioProcessorGraph,
                             public ZARAudioGraphManagerInterface,
                             public ZARProcessorAccess
{
public:
    explicit ZARAudioGraphManager (ZARProcessorInterface* processorInterface);
    ~ZARAudioGraphManager() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    // Loading thread, before the audio thread is asked to prepare the graph at this rate: every processing
    // node builds what its prepare there will need, so that prepare only takes it in. Not real-time safe.
    void stagePrepare (double sampleRate);
    // The host's prepare: room in every node's displays for the highest rate a later prepare may use.
    void reserveDisplays (double highestSampleRate);
    void renderingSequenceRebuilt() override;

    using TarnwickAudio::AudioProcessorGraph::addConnection;
    using TarnwickAudio::AudioProcessorGraph::isConnected;
    using TarnwickAudio::AudioProcessorGraph::removeConnection;

    ZARProcessorNodeBase* getProcessorNode (juce::uint32 nodeId) override;
    juce::Array<ZARProcessorNodeBase*> getProcessorNodes() override;
    void addConnection (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel, bool alsoNextChannel) override;
    void removeConnection (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel, bool alsoNextChannel) override;
    bool isConnected (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel) override;
    // No node of this product feeds a modulation channel, so no channel is ever depth-modulated.
    bool getNodeChannelFlag (juce::uint32, int) override { return false; }
    bool isDirectlyConnected (juce::uint32 nodeA, juce::uint32 nodeB) override;
    bool isNodeInputConnected (juce::uint32 nodeId, int channel) override;
    void disconnectChannel (juce::uint32 nodeId, int channel) override;
    juce::uint32 getSourceNode (juce::uint32 nodeId, int channel) override;
    void setNodeBypassed (juce::uint32 nodeId, bool bypassed) override;
    bool isNodeBypassed (juce::uint32 nodeId) override;
    NodeDescriptor* getInputNodeAt (int index) override { return inputDescriptors[index]; }
    NodeDescriptor* getOutputNodeAt (int index) override { return outputDescriptors[index]; }
    juce::ValueTree getGraphState (const juce::String& typeName) override;
    void setGraphState (const juce::ValueTree& state) override;
    void setTopologyUpdatesEnabled (bool enabled) override;
    void resetGraph() override { reset(); }
    void prepareNode (juce::uint32 nodeId) override;
    void releaseNode (juce::uint32 nodeId) override;
    bool hasBeenPrepared() override { return hasBeenPreparedFlag.load(); }
    void requestRebuild() override;
    void markTopologyChanged() override;
    bool isTopologyChangePending() override;
    void addGraphListener (GraphListener* listener) override;
    void removeGraphListener (GraphListener* listener) override;

private:
    void removeOneConnection (const Connection& connection);
    void updateChannelRecords (const Connection& connection, bool added);

    juce::OwnedArray<NodeDescriptor> inputDescriptors;
    juce::OwnedArray<NodeDescriptor> outputDescriptors;
    ZARSafeListenerList<GraphListener> graphListeners;
    std::atomic<bool> hasBeenPreparedFlag { false };

    JUCE_DECLARE_NON_COPYABLE (ZARAudioGraphManager)
};
