#pragma once

#include <juce_core/juce_core.h>

// What a preset bar reads of the effect panel that owns it: the graph node whose sub-presets it steps,
// loads and saves, and the name of that node's folder inside "SubPresets".
class ZARPresetBarOwnerInterface
{
public:
    virtual ~ZARPresetBarOwnerInterface() = default;

    virtual int getNodeId() const = 0;
    virtual juce::String getSubPresetFolderName() = 0;
};
