#include "ui/editor/ZARTopBarSaveButton.h"

#include "constants/ZARConstants.h"
#include "core/ZARLogMessage.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "services/issues/Notification.h"
#include "services/issues/YesNo.h"
#include "state/ZARPresetActions.h"
#include "state/ZARSubPresetActions.h"
#include "ui/editor/ZARPresetBarServices.h"
#include "ui/editor/ZARTopBarLook.h"

namespace
{
const juce::String forbiddenCharacters { "<>:\"/\\|?*" };
const juce::String presetExtension { ".xml" };
constexpr int saveButtonActivity = 6;

// Written beside the target and moved over it, so a failed write never leaves a half-written preset
// where a good one was. The temporary has a short name of its own: one made from the target's name
// would pass the file system's limit for a name that just fits.
bool replaceFileContent (const juce::File& target, const juce::String& text)
{
    juce::TemporaryFile temporary (target.getSiblingFile ("preset" + presetExtension));
    return temporary.getFile().replaceWithText (text, false, false, "\r\n") && temporary.getFile().replaceFileIn (target);
}

// Only "*.xml" files are listed and stepped through, and a dialog the framework draws itself saves
// exactly the name typed: the extension is added to any other name.
juce::File withPresetExtension (const juce::File& chosen)
{
    if (chosen.getFileName().endsWithIgnoreCase (presetExtension))
        return chosen;
    return chosen.getSiblingFile (chosen.getFileName() + presetExtension);
}
} // namespace

ZARTopBarSaveButton::ZARTopBarSaveButton (ZARProcessorInterface* processorInterface)
    : ZARTopBarSubPresetButton (processorInterface)
{
    ZARTopBarLook::styleIconButton (*this, 5, ZARBinaryAssets::save());
    setTooltip (ZARHelpText::presetBarSavePreset);
}

void ZARTopBarSaveButton::mouseDown (const juce::MouseEvent& event)
{
    ZARButton::mouseDown (event);
    if (! isInSubPresetMode())
        return;

    ZARFileDialogPresenter::Request request;
    request.title = "Save preset";
    request.initialFileOrDirectory = ZARFolders::getUserSubPresetFolder (getSubPresetFolderName());
    request.filePatterns = "*.xml";
    request.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting;

    // One dialog at a time; while it is open it holds the mouse anyway.
    if (isDialogOpen())
        return;

    // The handler runs only while the dialog, a member, lives.
    saveDialog = ZARFileDialogPresenter::show (request, [this] (const juce::Array<juce::File>& chosen)
                                               {
                                                   if (! chosen.isEmpty())
                                                       _saveAs (chosen.getFirst()); });
}

bool ZARTopBarSaveButton::_isAllowedTarget (const juce::File& file)
{
    // Sub-presets live two folders below "SubPresets": the node's folder, then a category such as "User".
    const auto subPresets = ZARFolders::getSubPresetsFolder().getFullPathName();
    if (! file.getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName().equalsIgnoreCase (subPresets))
    {
        _notify ("Invalid preset location", "Please select a valid location such as the \"User\" folder.");
        return false;
    }

    // The check queues its own issue about the missing access.
    if (! ZARFolders::checkDiskPermissions (getProcessorInterface(), file, *accessProbe))
        return false;

    const auto fileName = file.getFileName().trim();
    const auto stem = fileName.dropLastCharacters (presetExtension.length());
    if (stem.removeCharacters (".").trim().isEmpty())
    {
        _notify ("Empty preset name", "Enter a name for your preset, and try again.");
        return false;
    }

    juce::String bad;
    for (const auto character : forbiddenCharacters)
        if (fileName.containsChar (character))
            bad << juce::String::charToString (character);

    if (bad.isNotEmpty())
    {
        _notify ("Invalid preset name", "Preset names cannot contain \"" + bad + "\"");
        return false;
    }

    if ((int) file.getFileName().getNumBytesAsUTF8() > maxFileNameBytes)
    {
        _notify ("Preset name too long",
                 "The file system cannot hold a preset name this long. Use at most "
                     + juce::String (maxFileNameBytes - presetExtension.length()) + " characters, and try again.");
        return false;
    }

    return true;
}

void ZARTopBarSaveButton::_saveAs (const juce::File& chosen)
{
    auto* services = getProcessorInterface();
    auto* actions = ZARPresetBarServices::getSubPresetActions (services);
    if (services == nullptr || actions == nullptr)
    {
        if (services != nullptr)
            services->log().setLevel (3).appendText ("Sub-preset not saved: no sub-preset actions for " + chosen.getFullPathName());
        _notify ("Preset not saved", "The preset could not be saved. Close and reopen the plug-in window, and try again.");
        return;
    }

    const auto file = withPresetExtension (chosen);
    if (! _isAllowedTarget (file))
        return;

    // The dialog asked before overwriting, if at all, only of the very file it handed back.
    const auto asked = saveDialog != nullptr && saveDialog->asksBeforeOverwriting() && file == chosen;
    if (file.exists() && ! asked)
    {
        // The editor drops its questions when it closes, so the answer never reaches a button gone.
        if (auto* issues = services->getActionableIssueManager())
            issues->addIssue (std::make_shared<ZARIssues::YesNo> (
                                  services, "Replace preset",
                                  "A preset named \"" + file.getFileNameWithoutExtension() + "\" already exists.",
                                  "Do you want to replace it?", [this, file]
                                  { _write (file); },
                                  nullptr, "Replace", "Cancel"),
                              true, true);
        return;
    }

    _write (file);
}

void ZARTopBarSaveButton::_write (const juce::File& file)
{
    auto* services = getProcessorInterface();
    auto* actions = ZARPresetBarServices::getSubPresetActions (services);
    if (services == nullptr || actions == nullptr)
        return;

    // Building the tree names the node after the new file, so it waits for the checks; a failed write
    // gives the old name back.
    const auto& nameKey = ZARNodeStateProperties[1];
    auto nodeState = ZARPresetBarServices::getNodeState (services, getNodeId());
    const auto hadName = nodeState.hasProperty (nameKey);
    const auto previousName = nodeState[nameKey];

    juce::ValueTree tree;
    actions->createSubPresetState (tree, getNodeId(), file.getFileNameWithoutExtension());

    auto written = tree.isValid();
    if (written)
    {
        ZARPresetActions::stampProductAndVersion (tree);
        written = replaceFileContent (file, tree.toXmlString());
    }

    if (! written)
    {
        if (nodeState.isValid())
        {
            if (hadName)
                nodeState.setProperty (nameKey, previousName, nullptr);
            else
                nodeState.removeProperty (nameKey, nullptr);
        }
        services->log().setLevel (3).appendText ("Sub-preset could not be written: " + file.getFullPathName());
        _notify ("Preset not saved", "The preset file could not be written. Check that the folder is writable and that the disk has space, and try again.");
        return;
    }

    if (auto* bus = services->getMessageManager())
        bus->postMessage ("SUB_PRESET_SAVED", getSubPresetFolderName());
    if (auto* analytics = services->getAnalyticsManager())
        analytics->registerActivity (saveButtonActivity);
}

void ZARTopBarSaveButton::_notify (const juce::String& title, const juce::String& message)
{
    auto* services = getProcessorInterface();
    if (auto* issues = services != nullptr ? services->getActionableIssueManager() : nullptr)
        issues->addIssue (std::make_shared<ZARIssues::Notification> (services, title, message, juce::String(), ZARIssues::getDefaultIssueIcon()),
                          true, true);
}
