/*
 * Holds which node and folder a sub-preset button acts on; setSubPresetMode replaces all three
 * values together, also when it switches off.
 */
#include "ui/editor/ZARTopBarSubPresetButton.h"

ZARTopBarSubPresetButton::ZARTopBarSubPresetButton (ZARProcessorInterface* processorInterface)
    : ZARButton (processorInterface)
{
    setClickingTogglesState (false);
}

void ZARTopBarSubPresetButton::setSubPresetMode (bool shouldBeOn, int newNodeId, const juce::String& newFolderName)
{
    subPresetMode = shouldBeOn;
    nodeId = newNodeId;
    subPresetFolderName = newFolderName;
}
