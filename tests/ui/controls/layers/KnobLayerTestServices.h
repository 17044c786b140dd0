/*
 * Gives the knob layer tests a service object whose audio graph is a set of remembered
 * connections. connect() files a parameter's modulation slot in those sets, and code that asks the
 * graph through getAudioGraphManager() then finds it by lookup. Modulation properties travel
 * another way: setModulationProperty() writes them straight into the effect node's state tree. The
 * remaining graph calls do nothing or give fixed answers.
 */
#pragma once

#include "engine/ZARAudioGraphManagerInterface.h"
#include "state/ZARModulationManager.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/layers/ZARRotaryModulationRings.h"
#include "ui/editor/PaintProbes.h"

#include <set>
#include <tuple>

// A graph that only knows which modulation connections exist and which carry a depth modulation.
struct ModulationGraphDouble : ZARAudioGraphManagerInterface
{
    ZARProcessorNodeBase* getProcessorNode (juce::uint32) override { return nullptr; }
    juce::Array<ZARProcessorNodeBase*> getProcessorNodes() override { return {}; }
    void addConnection (juce::uint32, int, juce::uint32, int, bool) override {}
    void removeConnection (juce::uint32, int, juce::uint32, int, bool) override {}
    // All four values must match an entry, so the same pair of nodes on another channel counts as
    // unconnected.
    bool isConnected (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel) override
    {
        return connections.count ({ source, sourceChannel, destination, destinationChannel }) > 0;
    }
    bool getNodeChannelFlag (juce::uint32 nodeId, int channel) override { return depthModulated.count ({ nodeId, channel }) > 0; }
    bool isDirectlyConnected (juce::uint32, juce::uint32) override { return false; }
    bool isNodeInputConnected (juce::uint32, int) override { return false; }
    void disconnectChannel (juce::uint32, int) override {}
    // The cast wraps -1 to 4294967295, the largest uint32.
    juce::uint32 getSourceNode (juce::uint32, int) override { return (juce::uint32) -1; }
    void setNodeBypassed (juce::uint32, bool) override {}
    bool isNodeBypassed (juce::uint32) override { return false; }
    NodeDescriptor* getInputNodeAt (int) override { return nullptr; }
    NodeDescriptor* getOutputNodeAt (int) override { return nullptr; }
    juce::ValueTree getGraphState (const juce::String&) override { return {}; }
    void setGraphState (const juce::ValueTree&) override {}
    void setTopologyUpdatesEnabled (bool) override {}
    void resetGraph() override {}
    void prepareNode (juce::uint32) override {}
    void releaseNode (juce::uint32) override {}
    // Unlike the other fixed yes-or-no answers this one is true, so callers see a graph that is
    // ready.
    bool hasBeenPrepared() override { return true; }
    void requestRebuild() override {}
    void markTopologyChanged() override {}
    bool isTopologyChangePending() override { return false; }
    // Listeners are not kept, so a test that edits the sets must itself trigger whatever should
    // read them again.
    void addGraphListener (GraphListener*) override {}
    void removeGraphListener (GraphListener*) override {}

    std::set<std::tuple<juce::uint32, int, juce::uint32, int>> connections;
    std::set<std::pair<juce::uint32, int>> depthModulated;
};

// The real plug-in's parameters and modulation manager, with the graph double in front.
class KnobLayerTestServices : public ControlTestServices
{
public:
    ZARAudioGraphManagerInterface* getAudioGraphManager() override { return &graph; }

    ZARModulationManager& modulation() { return *plugin->getModulationManager(); }

    // The modulation source feeds slot `slot` of the parameter, optionally depth-modulated.
    void connect (int parameterIndex, int slot, bool depth = false)
    {
        const auto& info = parameter (parameterIndex).getInfo();
        // With a channel base of 8, for example, slot 2 becomes destination channel 10. The depth
        // flag is filed under the same node and channel.
        const auto channel = info.modulationChannelBase + slot;
        graph.connections.insert ({ ZARModulationManager::modulationSourceNode, 0, (juce::uint32) info.nodeId, channel });
        if (depth)
            graph.depthModulated.insert ({ (juce::uint32) info.nodeId, channel });
    }

    void setModulationProperty (int parameterIndex, int slot, ZARModulationPropertyKind kind, const juce::var& value)
    {
        const auto& info = parameter (parameterIndex).getInfo();
        // The write goes to the effect node's tree whatever info.nodeId says, so it suits
        // parameters of that node.
        effectNodeState().setProperty (info.getModulationPropertyName (kind, slot), value, nullptr);
    }

    ModulationGraphDouble graph;
};
