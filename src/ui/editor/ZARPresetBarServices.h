#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ZARProcessorInterface;
class ZARSubPresetActions;

// Lookups the preset bar and its buttons repeat at every click; services are asked afresh each time.
namespace ZARPresetBarServices
{
// The node's state tree; invalid without a graph or such a node.
juce::ValueTree getNodeState (ZARProcessorInterface* processor, int nodeId);

// The node's "SubPresetName" as stored; empty when missing.
juce::String getStoredSubPresetName (ZARProcessorInterface* processor, int nodeId);

// Null without a preset manager.
ZARSubPresetActions* getSubPresetActions (ZARProcessorInterface* processor);
} // namespace ZARPresetBarServices
