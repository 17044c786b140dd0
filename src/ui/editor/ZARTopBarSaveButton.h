#pragma once

#include "core/ZARFolders.h"
#include "ui/editor/ZARTopBarSubPresetButton.h"
#include "ui/kit/ZARFileDialogPresenter.h"

#include <memory>

// Saves the node's present settings as a sub-preset file chosen in a save dialog. The place and the name
// are checked before anything is written or renamed; a refusal queues a notification that says why. The
// button owns its dialog: it closes when the button (and so the editor) goes.
class ZARTopBarSaveButton : public ZARTopBarSubPresetButton
{
public:
    explicit ZARTopBarSaveButton (ZARProcessorInterface* processorInterface);

    void mouseDown (const juce::MouseEvent& event) override;

    bool isDialogOpen() const { return saveDialog != nullptr && saveDialog->isOpen(); }

    // The longest file name, in UTF-8 bytes, that the common file systems hold.
    static constexpr int maxFileNameBytes = 255;

    // How the write permission is tested; tests hand in their own to reach refusals a privileged
    // account never sees.
    const ZARFolders::AccessProbe* accessProbe = &ZARFolders::systemAccessProbe();

private:
    void _saveAs (const juce::File& chosen);
    void _write (const juce::File& file);
    // False, with the reason queued for the user, when the file may not be saved there.
    bool _isAllowedTarget (const juce::File& file);
    void _notify (const juce::String& title, const juce::String& message);

    std::unique_ptr<ZARFileDialogPresenter::Dialog> saveDialog;
};
