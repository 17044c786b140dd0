#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_data_structures/juce_data_structures.h>

// Writes the preset tree of the whole instance and applies one: the version gate, the state-change
// bracket, node state before parameters, and the load messages.
class ZARPresetActions : public ZARProcessorAccess
{
public:
    using ZARProcessorAccess::ZARProcessorAccess;

    void createPresetState (juce::ValueTree& preset);
    // 0 (and any other kind): "Node_Properties"; 1: "Processor_Group_States"; 2: "Processor_Group_Bank_States".
    static juce::ValueTree createSectionState (ZARProcessorInterface* processorInterface, int kind);

    void loadPresetState (const juce::ValueTree& preset, bool restoring, juce::String path, juce::String name,
                          juce::String uid, juce::String pack);

    static juce::String getRunningVersion();

private:
    void applyNodeProperties (const juce::ValueTree& section, bool restoring);
    void applyGlobalProperties (const juce::ValueTree& section);
    bool refuseNewerVersion (const juce::String& presetVersion);
};
