#pragma once

#include "core/ZARMessageListener.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "state/ZARModulationManager.h"
#include "support/ZARRecordingMessageBus.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/layers/KnobLayerTestServices.h"

#include <functional>
#include <memory>

// The node modulators come from, which the product's graph never holds; it only has a name.
class ModulationSourceNodeDouble : public ZARProcessorNodeBase
{
public:
    explicit ModulationSourceNodeDouble (ZARProcessorInterface* processorInterface)
        : ZARProcessorNodeBase (processorInterface, -1, 0, 0, BusesProperties()) {}

    juce::String getNodeTypeName() const override { return "LFO 1"; }

    void aboutToSaveState() override {}
    void refreshParameterMappings (bool) override {}
    void resyncToHostPosition() override {}
    void handleStopReset() override {}
    void handleReset (bool) override {}
    void readParameters() override {}
    void readParametersForBlock (juce::AudioBuffer<float>&) override {}
    void peekParameters() override {}
    void peekParametersAlt() override {}
    void attachPropertyListeners() override {}
    void perBlockUpdate() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

// The product's graph with what it never has: modulation connections, their depth flags and, on request,
// the modulation source node. Other nodes come from the real graph.
class ModulationGraphWithSource : public ModulationGraphDouble
{
public:
    explicit ModulationGraphWithSource (ZARAudioGraphManagerInterface& realGraph)
        : real (realGraph) {}

    ZARProcessorNodeBase* getProcessorNode (juce::uint32 nodeId) override
    {
        return nodeId == source ? sourceNode.get() : real.getProcessorNode (nodeId);
    }
    void addConnection (juce::uint32 from, int fromChannel, juce::uint32 to, int toChannel, bool) override
    {
        connections.insert ({ from, fromChannel, to, toChannel });
    }
    void removeConnection (juce::uint32 from, int fromChannel, juce::uint32 to, int toChannel, bool) override
    {
        connections.erase ({ from, fromChannel, to, toChannel });
        depthModulated.erase ({ to, toChannel });
    }

    static constexpr juce::uint32 source = ZARModulationManager::modulationSourceNode;

    ZARAudioGraphManagerInterface& real;
    std::unique_ptr<ModulationSourceNodeDouble> sourceNode;
};

// The real plug-in's parameters and node state, a real modulation manager that sees the graph double,
// and a bus that records what the widgets post.
class ModulationTestServices : public ControlTestServices
{
public:
    ZARAudioGraphManagerInterface* getAudioGraphManager() override { return &graph; }
    ZARModulationManager* getModulationManager() override { return &manager; }
    ZARMessageManagerInterface* getMessageManager() override { return &bus; }

    void addSourceNode() { graph.sourceNode = std::make_unique<ModulationSourceNodeDouble> (this); }

    // The modulation source feeds slot `slot` of the parameter, optionally depth-modulated.
    void connect (int parameterIndex, int slot, bool depth = false)
    {
        const auto [node, channel] = channelOf (parameterIndex, slot);
        graph.connections.insert ({ ModulationGraphWithSource::source, 0, node, channel });
        if (depth)
            graph.depthModulated.insert ({ node, channel });
    }

    bool isConnected (int parameterIndex, int slot)
    {
        const auto [node, channel] = channelOf (parameterIndex, slot);
        return graph.isConnected (ModulationGraphWithSource::source, 0, node, channel);
    }

    juce::Identifier propertyName (int parameterIndex, int slot, ZARModulationPropertyKind kind)
    {
        return parameter (parameterIndex).getInfo().getModulationPropertyName (kind, slot);
    }
    juce::var property (int parameterIndex, int slot, ZARModulationPropertyKind kind)
    {
        return effectNodeState().getProperty (propertyName (parameterIndex, slot, kind));
    }
    void setProperty (int parameterIndex, int slot, ZARModulationPropertyKind kind, const juce::var& value)
    {
        effectNodeState().setProperty (propertyName (parameterIndex, slot, kind), value, nullptr);
    }

    // Ids of the posted messages, in order.
    juce::StringArray takePostedIds()
    {
        juce::StringArray ids;
        for (const auto& post : bus.take())
            ids.add (post.id);
        return ids;
    }

    ZARRecordingMessageBus bus;
    ModulationGraphWithSource graph { *plugin->getAudioGraphManager() };
    ZARModulationManager manager { this };

private:
    std::pair<juce::uint32, int> channelOf (int parameterIndex, int slot)
    {
        const auto& info = parameter (parameterIndex).getInfo();
        return { (juce::uint32) info.nodeId, info.modulationChannelBase + slot };
    }
};

// A drag described as the modulation widgets expect it: a kind ("modulation source") and a modulator.
inline juce::DragAndDropTarget::SourceDetails dragDescribedAs (const juce::String& kind, int modulator)
{
    juce::var description;
    description.append (kind);
    description.append (modulator);
    return { description, nullptr, {} };
}

// Hears the modulation manager's bypass notification.
struct BypassNotificationSpy : ZARModulationManager::Listener
{
    using ZARModulationManager::Listener::Listener;
    void connectionBypassChanged (int parameterIndex, int slot) override
    {
        heard.push_back ({ parameterIndex, slot });
        if (onHeard)
            onHeard();
    }
    std::vector<std::pair<int, int>> heard;
    std::function<void()> onHeard;
};
