/*
 * Walks from the processor to a node's state or to the sub-preset actions, and gives back an empty
 * result as soon as a link is null.
 */
#include "ui/editor/ZARPresetBarServices.h"

#include "constants/ZARConstants.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARPresetManagerInterface.h"

juce::ValueTree ZARPresetBarServices::getNodeState (ZARProcessorInterface* processor, int nodeId)
{
    // Negative ids are refused before the cast below, which would turn -1 into 4294967295.
    auto* graph = processor != nullptr && nodeId >= 0 ? processor->getAudioGraphManager() : nullptr;
    auto* node = graph != nullptr ? graph->getProcessorNode ((juce::uint32) nodeId) : nullptr;
    return node != nullptr ? node->getState() : juce::ValueTree();
}

juce::String ZARPresetBarServices::getStoredSubPresetName (ZARProcessorInterface* processor, int nodeId)
{
    // Reading a property of an invalid tree yields a void value, which converts to an empty
    // string.
    return getNodeState (processor, nodeId)[ZARNodeStateProperties[1]].toString();
}

ZARSubPresetActions* ZARPresetBarServices::getSubPresetActions (ZARProcessorInterface* processor)
{
    auto* presets = processor != nullptr ? processor->getPresetManager() : nullptr;
    return presets != nullptr ? presets->getSubPresetActions() : nullptr;
}
