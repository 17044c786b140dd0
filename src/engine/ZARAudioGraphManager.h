#pragma once

#include "core/ZARProcessorAccess.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/graph/AudioProcessorGraph.h"

#include <atomic>

// Owns the processing graph and its nodes; the processor drives it as an audio processor.
class ZARAudioGraphManager : public TarnwickAudio::AudioProcessorGraph,
                             public ZARAudioGraphManagerInterface,
                             public ZARProcessorAccess
{
public:
    explicit ZARAudioGraphManager (ZARProcessorInterface* processorInterface);
    ~ZARAudioGraphManager() override;

    ZARProcessorNodeBase* getProcessorNode (int nodeId) override;
    juce::Array<ZARProcessorNodeBase*> getProcessorNodes() override;
    void rebuildIfPending() override;
    bool addConnection (int sourceNode, int sourceChannel, int destinationNode, int destinationChannel, bool alsoNextChannel) override;
    void setTopologyUpdatesEnabled (bool enabled) override;
    void markTopologyChanged() override { topologyChanged = true; }
    juce::ValueTree getGraphState() override;
    void setGraphState (const juce::ValueTree& state) override;
    void setNodeBypassed (int nodeId, bool bypassed) override;
    bool isNodeBypassed (int nodeId) override;

    static juce::String getNodeTypeName (int nodeId);

    std::atomic<bool> latencyCheckPending { false };
    std::atomic<bool> topologyChanged { false };
    std::atomic<int> lastPlayingState { 0 };

private:
    int topologyHolds = 0;
    bool rebuildPending = false;
};
