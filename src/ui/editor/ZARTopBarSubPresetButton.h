#pragma once

#include "ui/controls/ZARButton.h"

// A top-bar button that acts on the sub-presets of one node once the preset bar has put it into
// sub-preset mode; before that its clicks do nothing beyond the button's own handling.
class ZARTopBarSubPresetButton : public ZARButton
{
public:
    explicit ZARTopBarSubPresetButton (ZARProcessorInterface* processorInterface);

    void setSubPresetMode (bool shouldBeOn, int newNodeId, const juce::String& newFolderName);

    bool isInSubPresetMode() const noexcept { return subPresetMode; }
    int getNodeId() const noexcept { return nodeId; }
    const juce::String& getSubPresetFolderName() const noexcept { return subPresetFolderName; }

private:
    bool subPresetMode = false;
    int nodeId = -1;
    juce::String subPresetFolderName;
};
