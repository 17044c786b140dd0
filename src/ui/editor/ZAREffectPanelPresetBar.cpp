/*
 * Runs the strip of buttons that saves, names, steps through and randomises the sub-presets of one
 * effect node, and opens the settings menu. The name button's text doubles as state: it is filled
 * from the stored sub-preset name, refreshed by bus messages, and read back by stepping and by the
 * preset menu to find the current entry. Both of those hand a file path and the node's load
 * function to the sub-preset actions. Menu callbacks check that the bar still exists before they
 * touch it.
 */
#include "ui/editor/ZAREffectPanelPresetBar.h"

#include "constants/ZARFonts.h"
#include "core/ZARCapitalizeWords.h"
#include "core/ZARFolders.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARFileReveal.h"
#include "state/ZARSubPresetActions.h"
#include "ui/controls/ZARButton.h"
#include "ui/editor/ZARGlobalSettingsPopupMenu.h"
#include "ui/editor/ZARPresetBarOwnerInterface.h"
#include "ui/editor/ZARPresetBarServices.h"
#include "ui/editor/ZARTopBarLook.h"
#include "ui/editor/ZARTopBarNotificationButton.h"
#include "ui/editor/ZARTopBarRandomPresetButton.h"
#include "ui/editor/ZARTopBarSaveButton.h"
#include "ui/editor/ZARTopBarSettingsButton.h"
#include "ui/editor/ZARTopBarTooltipButton.h"
#include "ui/kit/ZARCPUMeter.h"
#include "ui/kit/ZARMenuPresenter.h"
#include "ui/kit/button_styles/ZARButtonStyleBase.h"

#include <map>

namespace
{
// The constructor subscribes to these ids and messageReceived filters by them, so an id added here
// takes effect in both places.
const juce::StringArray nameRefreshingMessages { "PRESET_LOAD_FINISHED", "SUB_PRESET_LOAD_FINISHED", "SUB_PRESET_SAVED" };
constexpr juce::uint32 dividerColour = 0xff4e5765;
constexpr int buttonSize = 24;

bool isUserFolder (const juce::File& folder)
{
    return folder.getFileName().toUpperCase() == "USER";
}

// The ".xml" files lying directly in the folder, in the order the file system lists them.
juce::Array<juce::File> getLooseFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;
    // The search does not descend, since files in subfolders get submenus of their own. The
    // extension is tested apart from the wildcard, so that ".XML" is also found on file systems
    // that tell upper and lower case apart.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileName().endsWithIgnoreCase (".xml"))
            files.add (entry.getFile());
    return files;
}

// Pressing the button opened a menu, which took the mouse release the button waits for.
void releaseButton (juce::Button* button)
{
    if (button != nullptr)
    {
        button->setState (juce::Button::buttonNormal);
        button->repaint();
    }
}
} // namespace

ZAREffectPanelPresetBar::ZAREffectPanelPresetBar (ZARProcessorInterface* processorInterface, ZARPresetBarOwnerInterface* ownerPanel,
                                                  ZARFXGlobalOptionsConfig optionsConfig)
    : ZARComponent (processorInterface)
    , owner (ownerPanel)
{
    // The owner must not be null and must already know its node. Id and folder are read once here
    // and handed to the save button, the random button and the settings menu, whereas stepping and
    // the preset menu ask the owner again each time.
    const auto nodeId = owner->getNodeId();
    const auto folderName = owner->getSubPresetFolderName();

    saveButton = std::make_unique<ZARTopBarSaveButton> (processorInterface);
    saveButton->setSubPresetMode (true, nodeId, folderName);
    ZARTopBarLook::applyColours (*saveButton);
    addAndMakeVisible (*saveButton);

    nameButton = std::make_unique<ZARButton> (processorInterface);
    nameButton->setButtonText (_getCurrentSubPresetName());
    nameButton->setStyle (15);
    // The font is a field of the style object, so the style is picked first.
    nameButton->getStyle().font = ZARFonts::uiFont12();
    ZARTopBarLook::applyColours (*nameButton);
    nameButton->setClickingTogglesState (false);
    nameButton->setTooltip ("Current Preset");
    addAndMakeVisible (*nameButton);
    nameButton->onClick = [this]
    { _showSubPresetMenu(); };

    randomButton = std::make_unique<ZARTopBarRandomPresetButton> (processorInterface);
    randomButton->setSubPresetMode (true, nodeId, folderName);
    ZARTopBarLook::applyColours (*randomButton);
    addAndMakeVisible (*randomButton);

    const auto makeStepButton = [&] (ZARBinaryAsset icon, const juce::String& tooltip, int direction)
    {
        auto button = std::make_unique<ZARButton> (processorInterface);
        ZARTopBarLook::styleIconButton (*button, 5, icon);
        button->setClickingTogglesState (false);
        button->setTooltip (tooltip);
        addAndMakeVisible (*button);
        // The direction is captured by value, because the click comes after makeStepButton has
        // returned.
        button->onClick = [this, direction]
        { _stepSubPreset (direction); };
        return button;
    };
    previousButton = makeStepButton (ZARBinaryAssets::chevronLeft(), "Previous Preset", -1);
    nextButton = makeStepButton (ZARBinaryAssets::chevronRight(), "Next Preset", 1);

    notificationButton = std::make_unique<ZARTopBarNotificationButton> (processorInterface);
    addAndMakeVisible (*notificationButton);

    // It follows the profiling developer flag by itself.
    cpuMeter = std::make_unique<ZARCPUMeter> (processorInterface);
    addAndMakeVisible (*cpuMeter);

    tooltipButton = std::make_unique<ZARTopBarTooltipButton> (processorInterface);
    addAndMakeVisible (*tooltipButton);

    settingsButton = std::make_unique<ZARTopBarSettingsButton> (processorInterface);
    settingsButton->onClick = [this]
    { _showSettingsMenu(); };
    addAndMakeVisible (*settingsButton);

    settingsMenu = std::make_unique<ZARGlobalSettingsPopupMenu> (processorInterface);
    _buildSettingsMenu (folderName, nodeId, optionsConfig);

    // Without a message bus the bar is still usable, but no message refreshes its name.
    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
        for (const auto& id : nameRefreshingMessages)
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }
}

// Defaulted here, where the includes above make the button types complete, as unique_ptr needs in
// order to delete them.
ZAREffectPanelPresetBar::~ZAREffectPanelPresetBar() = default;

juce::String ZAREffectPanelPresetBar::_getCurrentSubPresetName()
{
    return capitalizeWords (ZARPresetBarServices::getStoredSubPresetName (processor, owner->getNodeId()), true, true);
}

void ZAREffectPanelPresetBar::_refreshName()
{
    // setButtonText repaints only when the text changed.
    nameButton->setButtonText (_getCurrentSubPresetName());
}

void ZAREffectPanelPresetBar::messageReceived (const ZARMessage* message)
{
    // The message is only a trigger. The name is read again from the stored state of this bar's
    // own node, so nothing has to be known about which node the message concerned.
    if (message != nullptr && nameRefreshingMessages.contains (message->id))
        _refreshName();
}

void ZAREffectPanelPresetBar::_stepSubPreset (int direction)
{
    auto* actions = ZARPresetBarServices::getSubPresetActions (processor);
    if (actions == nullptr)
        return;

    const auto folderName = owner->getSubPresetFolderName();
    auto load = actions->getStandardSubPresetLoadFunction (owner->getNodeId());
    // The button shows a capitalised form of the name, so this and the file names are both lowered
    // before they are compared.
    const auto current = nameButton->getButtonText().toLowerCase();
    const auto files = actions->getSubPresetFiles (folderName);
    if (files.isEmpty())
        return;

    // If no file matches the shown name, this stays 0 and either direction loads the first file.
    auto target = 0;
    for (int i = 0; i < files.size(); ++i)
        if (juce::File (files[i]).getFileNameWithoutExtension().toLowerCase() == current)
        {
            // Adding the size keeps the sum from going negative, so the list wraps both ways: with
            // 5 files, stepping back from 0 gives (0 - 1 + 5) % 5 = 4, and stepping forward from 4
            // gives 10 % 5 = 0. If two files share a name, the first counts as the current one.
            target = (i + direction + files.size()) % files.size();
            break;
        }

    actions->loadSubPresetFile (files[target], std::move (load), folderName, true);
}

void ZAREffectPanelPresetBar::_showSubPresetMenu()
{
    auto* actions = ZARPresetBarServices::getSubPresetActions (processor);
    if (actions == nullptr)
    {
        // No menu will open, so no callback will come to release the button.
        releaseButton (nameButton.get());
        return;
    }

    const auto folderName = owner->getSubPresetFolderName();
    auto load = actions->getStandardSubPresetLoadFunction (owner->getNodeId());
    const auto current = nameButton->getButtonText();

    juce::PopupMenu menu;
    // Maps item ids to file paths. The callback shares ownership, so the map outlives this
    // function's locals. Ids start at 1 because a popup menu reports 0 when it is dismissed.
    auto paths = std::make_shared<std::map<int, juce::String>>();
    auto nextId = 1;
    const auto addFileItem = [&] (juce::PopupMenu& into, const juce::File& file)
    {
        juce::PopupMenu::Item item;
        // The item's id must equal the key of its path, so the counter moves on only once both
        // have used it.
        ZARSubPresetActions::makePresetListEntry (item, nextId, file.getFullPathName(), current);
        (*paths)[nextId++] = file.getFullPathName();
        // Read before the item is moved into the menu, for the caller to tick the enclosing
        // submenu.
        const auto ticked = item.isTicked;
        into.addItem (std::move (item));
        return ticked;
    };

    for (const auto& file : getLooseFiles (ZARFolders::getSubPresetFolder (folderName)))
        addFileItem (menu, file);

    juce::Array<juce::File> userFolders;
    for (const auto& folder : ZARFolders::getSubPresetSubFolders (folderName))
    {
        juce::PopupMenu subMenu;
        auto anyTicked = false;
        // The call stands to the left of the "or" so that it runs for each file. The other way
        // round, the first ticked file would keep the rest out of the submenu.
        for (const auto& file : ZARFolders::getXmlFilesInFolder (folder))
            anyTicked = addFileItem (subMenu, file) || anyTicked;

        menu.addSubMenu (capitalizeWords (folder.getFileNameWithoutExtension(), true, true), subMenu, true, nullptr, anyTicked);
        if (isUserFolder (folder))
            userFolders.add (folder);
    }

    // The first id after the files, so it cannot clash with one: 7 files take 1 to 7 and this
    // entry gets 8. It is reserved even when the entry is not added.
    const auto showUserFolderId = nextId;
    if (! userFolders.isEmpty())
    {
        menu.addSeparator();
        menu.addItem (showUserFolderId, "Show user folder");
    }

    // The framework shows no menu without items, and would never call back.
    if (menu.getNumItems() == 0)
    {
        releaseButton (nameButton.get());
        return;
    }

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (nameButton.get())
                             .withMinimumWidth (nameButton->getWidth());

    // The actions are captured as a plain pointer and used only once the bar is known to exist,
    // which relies on them living at least as long as the bar.
    ZARMenuPresenter::show (menu, options, [safeThis = SafePointer<ZAREffectPanelPresetBar> (this), actions, load, folderName, paths, userFolders, showUserFolderId] (int chosenId)
                            {
                                if (safeThis == nullptr)
                                    return;

                                // The id after the last file reveals the user folders, 0 means
                                // that the menu was dismissed and loads nothing, and other ids are
                                // looked up as files.
                                if (chosenId == showUserFolderId)
                                {
                                    for (const auto& folder : userFolders)
                                        ZARFileReveal::reveal (folder);
                                }
                                else if (chosenId != 0)
                                {
                                    const auto found = paths->find (chosenId);
                                    actions->loadSubPresetFile (found != paths->end() ? found->second : juce::String(), load, folderName, true);
                                }

                                // Reached after a dismissal too, since the button has to be
                                // released whatever was chosen.
                                releaseButton (safeThis->nameButton.get()); });
}

void ZAREffectPanelPresetBar::_buildSettingsMenu (const juce::String& folderName, int nodeId, ZARFXGlobalOptionsConfig options)
{
    auto& menu = *settingsMenu;
    auto& root = menu.getRootMenu();

    menu.addInitializeSubPresetItem (folderName, nodeId);
    root.addItem (menu._createShowUserPresetsItem (folderName));
    root.addSeparator();
    root.addItem (menu._createViewManualItem());

    juce::PopupMenu support;
    support.addItem (menu._createContactSupportItem());
    support.addItem (menu._createPackageSupportFilesItem (folderName, nodeId));
    support.addSeparator();
    support.addItem (menu._createViewLogsItem());
    support.addSubMenu ("Log settings", menu._createLogSettingsSubMenu(), true);
    root.addSubMenu ("Support", support, true);
    root.addSeparator();

    if (options.showsInternalBpm != 0)
        menu.addGlobalBPMScalarMenu();
    if (options.showsPlaybackBehaviour != 0)
        menu.addPlaybackResettingMenu();
    // One separator closes this group if either item was added; with neither, the separator added
    // above already ends the section before.
    if (options.showsInternalBpm != 0 || options.showsPlaybackBehaviour != 0)
        root.addSeparator();

    juce::PopupMenu windowSize;
    for (int step = 0; step < ZARGlobalSettingsPopupMenu::numScaleSteps; ++step)
        windowSize.addItem (menu._createResizeUiItem (step));
    root.addSubMenu ("Window size", windowSize, true);

    juce::PopupMenu frameRate;
    for (int rate = 0; rate < 3; ++rate)
        frameRate.addItem (menu._createFrameRateItem (rate));
    root.addSubMenu ("Frame rate", frameRate, true);

    menu.addEnableOpenGLItem();
    root.addSeparator();

    // Developer mode is read while the constructor builds the menu, not each time the menu opens.
    // Past this test the processor is known to be non-null, so the code below uses it unchecked.
    auto* globalInfo = processor != nullptr ? processor->getGlobalInfo() : nullptr;
    if (globalInfo == nullptr || ! globalInfo->isDevFeaturesMode())
        return;

    auto* audioProcessor = processor->getAudioProcessor();
    // The test sample entries are offered only when running as a standalone application, not as a
    // plugin inside a host.
    if (audioProcessor != nullptr && audioProcessor->wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        menu.addDevFeatureItem ("PLAY_STANDALONE_TEST_SAMPLE", {});
        menu.addDevStandaloneTestSampleItem();
    }
    menu.addDevFeatureItem ("PROCESSOR_PROFILING", "PROCESSOR_PROFILING_CHANGED");
    menu.addDevTakeScreenshotItem();
    menu.addDevResaveAllSubPresetsItem (folderName, nodeId);
}

void ZAREffectPanelPresetBar::_showSettingsMenu()
{
    // The menu is built once and kept, so its ticks are brought up to date before each showing.
    settingsMenu->refreshTicks();

    auto& menu = settingsMenu->getRootMenu();
    if (menu.getNumItems() == 0)
    {
        releaseButton (settingsButton.get());
        return;
    }

    // The chosen id is ignored here; this callback only releases the button.
    ZARMenuPresenter::show (menu, juce::PopupMenu::Options().withTargetComponent (settingsButton.get()),
                            [safeThis = SafePointer<ZAREffectPanelPresetBar> (this)] (int)
                            {
                                if (safeThis != nullptr)
                                    releaseButton (safeThis->settingsButton.get()); });
}

void ZAREffectPanelPresetBar::resized()
{
    const auto w = getWidth();
    // In a bar 26 high this gives 1, one pixel above and below the buttons.
    const auto y = (getHeight() - buttonSize) / 2;

    // The left group is placed from the left edge and the right group from the right edge, at
    // mirrored distances: the tooltip button ends at 174 + 24 = 198, and the settings button
    // starts at w - 198.
    tooltipButton->setBounds (174, y, buttonSize, buttonSize);
    notificationButton->setBounds (230, y, buttonSize, buttonSize);
    previousButton->setBounds (258, y, buttonSize, buttonSize);
    nextButton->setBounds (w - 282, y, buttonSize, buttonSize);
    // The name takes the room between the step buttons, so both must be placed first. At a width
    // of 740 it runs from 282 to 458, which is 176 pixels.
    nameButton->setBounds (previousButton->getRight(), y, nextButton->getX() - previousButton->getRight(), buttonSize);
    saveButton->setBounds (w - 254, y, buttonSize, buttonSize);
    randomButton->setBounds (w - 226, y, buttonSize, buttonSize);
    settingsButton->setBounds (w - 198, y, buttonSize, buttonSize);
    cpuMeter->setBounds (settingsButton->getRight() + 16, 6, 64, 16);
}

void ZAREffectPanelPresetBar::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    // Centres a divider 16 pixels tall: in a bar 26 high it runs from 5 to 21.
    const auto y0 = (float) (getHeight() - 16) * 0.5f;
    const auto y1 = (float) getHeight() - y0;

    g.setColour (juce::Colour (dividerColour));
    // These positions go with the button positions in resized and must change with them. The line
    // at w - 256, for example, lies midway between the next button, which ends at w - 258, and the
    // save button, which starts at w - 254.
    for (const auto x : { 200, 228, 256, w - 256, w - 228, w - 200 })
        g.drawVerticalLine (x, y0, y1);
}
