#include "ui/editor/ZARTopBarSaveButton.h"

#include "constants/ZARConstants.h"
#include "core/ZARLogMessage.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "services/issues/Notification.h"
#include "state/ZARPresetActions.h"
#include "state/ZARSubPresetActions.h"
#include "ui/editor/ZARPresetBarServices.h"
#include "ui/editor/ZARTopBarLook.h"
#include "ui/kit/ZARFileDialogPresenter.h"

namespace
{
const juce::String forbiddenCharacters { "<>:\"/\\|?*" };
constexpr int saveButtonActivity = 6;

// Written beside the target and moved over it, so a failed write never leaves a half-written preset
// where a good one was.
bool replaceFileContent (const juce::File& target, const juce::String& text)
{
    juce::TemporaryFile temporary (target);
    return temporary.getFile().replaceWithText (text, false, false, "\r\n") && temporary.overwriteTargetFileWithTemporary();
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

    ZARFileDialogPresenter::show (request, [safeThis = juce::Component::SafePointer<ZARTopBarSaveButton> (this)] (const juce::Array<juce::File>& chosen)
                                  {
                                      if (safeThis != nullptr && ! chosen.isEmpty())
                                          safeThis->_saveAs (chosen.getFirst()); });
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
    if (fileName == ".xml")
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

    return true;
}

void ZARTopBarSaveButton::_saveAs (const juce::File& file)
{
    auto* services = getProcessorInterface();
    auto* actions = ZARPresetBarServices::getSubPresetActions (services);
    if (services == nullptr || actions == nullptr)
        return;

    if (! _isAllowedTarget (file))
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
