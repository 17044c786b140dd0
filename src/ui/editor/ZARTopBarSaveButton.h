#pragma once

#include "core/ZARFolders.h"
#include "ui/editor/ZARTopBarSubPresetButton.h"

// Saves the node's present settings as a sub-preset file chosen in a save dialog. The place and the name
// are checked before anything is written or renamed; a refusal queues a notification that says why.
class ZARTopBarSaveButton : public ZARTopBarSubPresetButton
{
public:
    explicit ZARTopBarSaveButton (ZARProcessorInterface* processorInterface);

    void mouseDown (const juce::MouseEvent& event) override;

    // How the write permission is tested; tests hand in their own to reach refusals a privileged
    // account never sees.
    const ZARFolders::AccessProbe* accessProbe = &ZARFolders::systemAccessProbe();

private:
    void _saveAs (const juce::File& file);
    // False, with the reason queued for the user, when the file may not be saved there.
    bool _isAllowedTarget (const juce::File& file);
    void _notify (const juce::String& title, const juce::String& message);
};
