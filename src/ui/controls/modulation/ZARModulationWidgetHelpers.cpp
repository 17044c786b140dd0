/*
 * Reads a drag's description or asks the audio graph, and keeps no state. The graph questions
 * about a slot share one path: the processor gives the graph, the parameter's info gives the node
 * id and the first modulation channel, and the slot is added to that channel. Without a graph the
 * answer is false, as it is for a null or unmodulatable parameter or a negative slot.
 */
#include "ui/controls/modulation/ZARModulationWidgetHelpers.h"

#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "parameters/ZARParameter.h"
#include "state/ZARModulationManager.h"

int getDraggedModulatorIndex (const juce::var& description)
{
    const auto* items = description.getArray();
    if (items == nullptr || items->size() < 2 || (*items)[0].toString() != "modulation source")
        return -1;
    // Elements after the second are ignored: an array of "modulation source" and 3 gives 3.
    return (int) (*items)[1];
}

namespace
{
ZARAudioGraphManagerInterface* graphOf (ZARProcessorInterface* processorInterface)
{
    return processorInterface != nullptr ? processorInterface->getAudioGraphManager() : nullptr;
}
} // namespace

bool isModulatorConnected (ZARProcessorInterface* processorInterface, const ZARParameter* parameter, int slot)
{
    auto* graph = graphOf (processorInterface);
    if (graph == nullptr || parameter == nullptr || slot < 0 || ! parameter->getInfo().modulatable)
        return false;

    const auto& info = parameter->getInfo();
    // With a channel base of 4, slot 2 asks about input channel 6.
    return graph->isConnected (ZARModulationManager::modulationSourceNode, 0, (juce::uint32) info.nodeId, info.modulationChannelBase + slot);
}

bool hasDepthModulation (ZARProcessorInterface* processorInterface, const ZARParameter* parameter, int slot)
{
    auto* graph = graphOf (processorInterface);
    if (graph == nullptr || parameter == nullptr || slot < 0 || ! parameter->getInfo().modulatable)
        return false;

    const auto& info = parameter->getInfo();
    return graph->getNodeChannelFlag ((juce::uint32) info.nodeId, info.modulationChannelBase + slot);
}

bool hasModulationSourceNode (ZARProcessorInterface* processorInterface)
{
    auto* graph = graphOf (processorInterface);
    return graph != nullptr && graph->getProcessorNode (ZARModulationManager::modulationSourceNode) != nullptr;
}
