#pragma once

#include <juce_core/juce_core.h>

class ZARParameter;
class ZARProcessorInterface;

// Questions every modulation widget asks the same way. Message thread only.

// The modulator a drag carries: the description is an array of "modulation source" and the modulator
// index. -1 for any other drag.
int getDraggedModulatorIndex (const juce::var& description);

// Whether the modulation source feeds the parameter's channel of that modulator slot.
bool isModulatorConnected (ZARProcessorInterface* processorInterface, const ZARParameter* parameter, int slot);

// Whether the modulation of that slot is itself depth-modulated.
bool hasDepthModulation (ZARProcessorInterface* processorInterface, const ZARParameter* parameter, int slot);

// Whether the graph holds the node modulators come from.
bool hasModulationSourceNode (ZARProcessorInterface* processorInterface);
