/*
 * Runs the preset bar against a folder of sub-preset files, with menus that are answered by script
 * and services that log state changes and messages. A test usually adds files through the owner
 * panel, sets the current name, opens the menu or presses a step button, then checks the logged
 * events, the stored name and the text on the name button. The shown name is read from the node's
 * state when a message arrives, so state and message have to come in that order. The remaining
 * tests cover button setup, layout, painted dividers and the settings menu.
 */
#include "ui/editor/ZAREffectPanelPresetBar.h"

#include "constants/ZARFonts.h"
#include "support/ZARScopedRevealHook.h"
#include "support/ZARScriptedMenus.h"
#include "ui/controls/ZARButton.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/PresetBarTestServices.h"
#include "ui/editor/ZARGlobalSettingsPopupMenu.h"
#include "ui/editor/ZARTopBarNotificationButton.h"
#include "ui/editor/ZARTopBarRandomPresetButton.h"
#include "ui/editor/ZARTopBarSaveButton.h"
#include "ui/editor/ZARTopBarSettingsButton.h"
#include "ui/editor/ZARTopBarTooltipButton.h"
#include "ui/kit/ZARCPUMeter.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Events = std::vector<std::string>;
// Compared as a whole vector, so a missing, extra or reordered event fails. The state change must
// be closed before listeners hear that the load has finished.
const Events bracketedLoad { "beginStateChange", "endStateChange", "SUB_PRESET_LOAD_FINISHED" };

class ZAREffectPanelPresetBarTest : public ::testing::Test
{
protected:
    // The same place the effect panel gives its bar at the standard width of 746.
    ZAREffectPanelPresetBarTest() { bar.setBounds (0, 1, 746, 26); }

    // The tree of the menu and stepping examples, with a nested folder under "Pads".
    void addExampleTree()
    {
        // Added out of order on purpose: "b" before "a", and "Warm 10" before "Warm 9", which
        // plain text sorting would also put in the wrong order.
        for (const auto* path : { "b.xml", "a.xml", "Pads/Warm 10.xml", "Pads/Warm 9.xml", "Pads/Old/Aged.xml", "User/mine.xml" })
            panel.addSubPreset (path);
    }

    void showName (const juce::String& stored)
    {
        // Both steps are needed. The bar does not watch the property, so without the message its
        // button would keep the old text.
        services.effectNodeState().setProperty ("SubPresetName", stored, nullptr);
        services.messageManager->postMessage ("SUB_PRESET_LOAD_FINISHED", "elsewhere");
    }

    const juce::PopupMenu::Item* findItem (const juce::String& text)
    {
        // Searches sub-menus as well. The result points into the pending menu, so use it before
        // that menu is chosen from or dismissed.
        for (juce::PopupMenu::MenuItemIterator it (menus.pending().menu, true); it.next();)
            if (it.getItem().text == text)
                return &it.getItem();
        return nullptr;
    }

    int idOf (const juce::String& text)
    {
        const auto* item = findItem (text);
        // -1 means that the menu has no such item, which lets a test check for absence as easily
        // as for an id.
        return item != nullptr ? item->itemID : -1;
    }

    // Empties the log as it returns it, so the next check sees only what happened in between.
    Events takeEvents() { return std::exchange (services.log.events, {}); }

    PresetBarTestServices services;
    TestPresetBarOwner panel;
    ZARScriptedMenus menus;
    // Declared last because it is built from the services and the panel, and so it is also
    // destroyed before them.
    ZAREffectPanelPresetBar bar { &services, &panel, { 0, 1 } };
};

struct MenuEntry
{
    int id;
    juce::String text;
    bool operator== (const MenuEntry& other) const { return id == other.id && text == other.text; }
};

std::vector<MenuEntry> topLevel (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    // Stays on one level: a sub-menu counts as one entry. Separators get a visible text so that
    // their position can be compared too.
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        entries.push_back ({ it.getItem().itemID, it.getItem().isSeparator ? juce::String ("---") : it.getItem().text });
    return entries;
}

std::vector<MenuEntry> itemsOf (const juce::PopupMenu::Item* subMenuItem)
{
    // A missing item, or one without a sub-menu, gives an empty list instead of following a null
    // pointer.
    return subMenuItem != nullptr && subMenuItem->subMenu != nullptr ? topLevel (*subMenuItem->subMenu) : std::vector<MenuEntry> {};
}
} // namespace

TEST_F (ZAREffectPanelPresetBarTest, MenuListsLooseFilesThenOneSubMenuPerFolderThenTheUserFolderItem)
{
    addExampleTree();
    // A folder without files still gets its entry but uses up no id, as the numbering checked
    // below shows.
    panel.folder().getChildFile ("Empty").createDirectory();

    bar._showSubPresetMenu();
    ASSERT_EQ (menus.numPending(), 1u);

    const auto& request = menus.pending();
    EXPECT_EQ (request.options.getTargetComponent(), &bar.getNameButton());
    EXPECT_EQ (request.options.getMinimumWidth(), bar.getNameButton().getWidth());

    const auto entries = topLevel (request.menu);
    // Two loose files, three folders, the separator and the user folder item.
    ASSERT_EQ (entries.size(), 7u);
    // Loose files keep the directory's own order, so only the ids 1 and 2 and the set of names are fixed.
    EXPECT_EQ ((std::set<int> { entries[0].id, entries[1].id }), (std::set<int> { 1, 2 }));
    EXPECT_EQ ((std::set<juce::String> { entries[0].text, entries[1].text }), (std::set<juce::String> { "A", "B" }));
    EXPECT_EQ (entries[2].text, "Empty");
    EXPECT_EQ (entries[3].text, "Pads");
    EXPECT_EQ (entries[4].text, "User");
    EXPECT_EQ (entries[5].text, "---");
    // Ids run on through the whole menu: 1 and 2 for the loose files, 3 to 5 under "Pads", 6 under
    // "User", and then this item.
    EXPECT_EQ (entries[6], (MenuEntry { 7, "Show user folder" }));

    EXPECT_TRUE (itemsOf (findItem ("Empty")).empty());
    // A nested folder's files join its parent's sub-menu, ordered by file name.
    EXPECT_EQ (itemsOf (findItem ("Pads")), (std::vector<MenuEntry> { { 3, "Aged" }, { 4, "Warm 9" }, { 5, "Warm 10" } }));
    EXPECT_EQ (itemsOf (findItem ("User")), (std::vector<MenuEntry> { { 6, "Mine" } }));
}

TEST_F (ZAREffectPanelPresetBarTest, MenuTicksTheCurrentFileAndItsFolderOnly)
{
    addExampleTree();
    // Stored in lower case, so the tick has to be found although the stored spelling differs from
    // the file's.
    showName ("warm 9");
    ASSERT_EQ (bar.getNameButton().getButtonText(), "Warm 9");

    bar._showSubPresetMenu();
    std::set<juce::String> ticked;
    // Goes through the sub-menus too, so a second file ticked in another folder would show up
    // here.
    for (juce::PopupMenu::MenuItemIterator it (menus.pending().menu, true); it.next();)
        if (it.getItem().isTicked)
            ticked.insert (it.getItem().text);
    EXPECT_EQ (ticked, (std::set<juce::String> { "Warm 9", "Pads" }));
}

TEST_F (ZAREffectPanelPresetBarTest, UserFolderItemForAnySpellingRevealsTheFolderAndLoadsNothing)
{
    ZARScopedRevealHook reveals;
    for (const auto* spelling : { "user", "USER", "User", "Users" })
    {
        SCOPED_TRACE (spelling);
        // Starts each spelling from an empty folder. Otherwise, on a file system that ignores
        // case, "user" and "USER" would be the same directory, and left-over files would shift the
        // ids.
        panel.folder().deleteRecursively();
        panel.addSubPreset (juce::String (spelling) + "/mine.xml");
        showName ("Before");
        reveals.revealed.clear();
        takeEvents();

        bar._showSubPresetMenu();
        const auto offered = idOf ("Show user folder");
        // The name has to match as a whole, so "Users" is an ordinary folder. Its menu still opens
        // and has to be dismissed before the next pass.
        if (juce::String (spelling) == "Users")
        {
            EXPECT_EQ (offered, -1);
            menus.dismiss();
            continue;
        }

        // The single file takes id 1, so the folder item comes next.
        ASSERT_EQ (offered, 2);
        menus.choose (offered);
        ASSERT_EQ (reveals.revealed.size(), 1u);
        // The revealed path keeps the spelling the folder was created with.
        EXPECT_EQ (reveals.revealed[0], panel.folder().getChildFile (spelling));
        EXPECT_TRUE (takeEvents().empty());
        EXPECT_EQ (bar.getNameButton().getButtonText(), "Before");
    }
}

TEST_F (ZAREffectPanelPresetBarTest, ChosenFileLoadsInsideTheBracketAndTheNameFollows)
{
    addExampleTree();
    // Pressed by hand, because calling the menu method directly skips the mouse press. Without
    // this the later check for the normal state would prove nothing.
    bar.getNameButton().setState (juce::Button::buttonDown);

    bar._showSubPresetMenu();
    menus.dismiss();
    EXPECT_TRUE (takeEvents().empty()) << "dismissing loads nothing";
    EXPECT_EQ (bar.getNameButton().getState(), juce::Button::buttonNormal);

    bar._showSubPresetMenu();
    bar.getNameButton().setState (juce::Button::buttonDown);
    menus.choose (idOf ("Warm 10"));
    EXPECT_EQ (takeEvents(), bracketedLoad);
    // The message carries the owner's sub-preset folder name, which tells listeners whose preset
    // was loaded.
    EXPECT_EQ (services.lastArgument["SUB_PRESET_LOAD_FINISHED"].toString(), "PresetBarTest");
    EXPECT_EQ (services.subPresetName(), "Warm 10");
    EXPECT_EQ (bar.getNameButton().getButtonText(), "Warm 10");
    EXPECT_EQ (bar.getNameButton().getState(), juce::Button::buttonNormal);

    // A file that went away while the menu was open loads nothing.
    bar._showSubPresetMenu();
    // The menu was filled before the deletion, so the item can still be chosen and the file's
    // absence has to be noticed at load time.
    panel.folder().getChildFile ("User/mine.xml").deleteFile();
    menus.choose (idOf ("Mine"));
    EXPECT_TRUE (takeEvents().empty());
}

TEST_F (ZAREffectPanelPresetBarTest, EmptyFolderShowsNoMenuAndStepsNowhere)
{
    bar.getNameButton().setState (juce::Button::buttonDown);
    // With nothing to list, the button must still be released, since no menu will be closed later
    // to do it.
    bar._showSubPresetMenu();
    EXPECT_FALSE (menus.hasPending());
    EXPECT_EQ (bar.getNameButton().getState(), juce::Button::buttonNormal);

    panel.addSubPreset ("loose.xml");
    bar._stepSubPreset (1);
    bar._stepSubPreset (-1);
    EXPECT_TRUE (takeEvents().empty()) << "loose files are not stepped over";
}

TEST_F (ZAREffectPanelPresetBarTest, SteppingWalksFoldersByNameAndWrapsBothWays)
{
    addExampleTree();

    struct Case
    {
        const char* current;
        int direction;
        const char* loaded;
    };
    // Stepping order: "Old" (nested, placed by its own name), then "Pads", then "User".
    const Case cases[] = {
        { "Aged", 1, "Warm 9" },
        { "Warm 9", 1, "Warm 10" },
        { "Warm 10", -1, "Warm 9" },
        { "Mine", 1, "Aged" },
        { "Aged", -1, "mine" },
        { "Warm 9", -1, "Aged" },
        { "", 1, "Aged" },
        { "", -1, "Aged" },
        { "Nowhere", -1, "Aged" },
        { "A", 1, "Aged" }, // a loose file's name is not in the list
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.current) + " " + std::to_string (c.direction));
        showName (c.current);
        // Discards whatever setting the name has logged, so that the comparison below covers the
        // step alone.
        takeEvents();

        (c.direction < 0 ? bar.getPreviousButton() : bar.getNextButton()).mouseDown (pressOn (bar));
        EXPECT_EQ (takeEvents(), bracketedLoad);
        EXPECT_EQ (services.subPresetName(), c.loaded);
    }
}

TEST_F (ZAREffectPanelPresetBarTest, NameFollowsItsThreeMessagesAndRepaintsOnlyOnChange)
{
    auto* counter = new RepaintCounter();
    bar.getNameButton().setCachedComponentImage (counter);

    struct Case
    {
        const char* message;
        const char* stored;
        const char* shown;
    };
    // Between them the rows cover the three messages and the tidying of names: words get capitals,
    // "lfo" becomes "LFO" and outer spaces are dropped.
    const Case cases[] = {
        { "SUB_PRESET_LOAD_FINISHED", "my lfo sweep", "My LFO Sweep" },
        { "PRESET_LOAD_FINISHED", "  bright  ", "Bright" },
        { "SUB_PRESET_SAVED", "dark", "Dark" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        services.effectNodeState().setProperty ("SubPresetName", c.stored, nullptr);
        // Sent after the state has changed, so a bar that refreshed on any message would already
        // show the new name.
        services.messageManager->postMessage ("SCALE_CHANGED");
        EXPECT_NE (bar.getNameButton().getButtonText(), c.shown) << "other messages are ignored";

        const auto before = counter->count;
        // The arbitrary argument here, and none in the repeat below, show that the refresh does
        // not depend on what the message carries.
        services.messageManager->postMessage (c.message, 42);
        EXPECT_EQ (bar.getNameButton().getButtonText(), c.shown);
        EXPECT_GT (counter->count, before);

        const auto afterChange = counter->count;
        services.messageManager->postMessage (c.message);
        EXPECT_EQ (counter->count, afterChange) << "same text, no repaint";
    }

    // A missing property reads as an empty name, so the text of the previous preset does not
    // linger.
    services.effectNodeState().removeProperty ("SubPresetName", nullptr);
    services.messageManager->postMessage ("PRESET_LOAD_FINISHED");
    EXPECT_EQ (bar.getNameButton().getButtonText(), "");
}

TEST_F (ZAREffectPanelPresetBarTest, ButtonsAreSetUpAsTheBarNeedsThem)
{
    struct Case
    {
        ZARButton* button;
        int style;
        const char* tooltip;
    };
    // A null tooltip means that the text is not checked in this table.
    const Case cases[] = {
        { &bar.getPreviousButton(), 5, "Previous Preset" },
        { &bar.getNextButton(), 5, "Next Preset" },
        { &bar.getNameButton(), 15, "Current Preset" },
        { &bar.getSaveButton(), 5, nullptr },
        { &bar.getRandomButton(), 5, nullptr },
        { &bar.getNotificationButton(), 5, "Notifications" },
        { &bar.getSettingsButton(), 5, "Settings" },
        { &bar.getTooltipButton(), 6, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button->getTooltip().upToFirstOccurrenceOf ("\n", false, false).toStdString());
        EXPECT_EQ (c.button->getStyleId(), c.style);
        if (c.tooltip != nullptr)
        {
            EXPECT_EQ (c.button->getTooltip(), c.tooltip);
        }
        // The tooltip button is the one that stays on after a click. The others act and spring
        // back.
        EXPECT_EQ (c.button->getClickingTogglesState(), c.button == &bar.getTooltipButton());

        const auto& style = c.button->getStyle();
        EXPECT_EQ ((std::vector<juce::uint32> { style.offColour, style.offOverColour, style.onColour, style.onOverColour }),
                   (std::vector<juce::uint32> { 0xffa6aec0, 0xffe4e4eb, 0xfffbcb15, 0xffa78500 }));
    }

    EXPECT_EQ (bar.getNameButton().getStyle().font.getHeight(), ZARFonts::uiFont12().getHeight());
    // The casts give both pointers their common type, which a braced list in a range-for needs in
    // order to be deduced.
    for (ZARTopBarSubPresetButton* button : { (ZARTopBarSubPresetButton*) &bar.getSaveButton(), (ZARTopBarSubPresetButton*) &bar.getRandomButton() })
    {
        EXPECT_TRUE (button->isInSubPresetMode());
        // Node id and folder name both come from the owner panel, so the two buttons work on the
        // same presets as the bar.
        EXPECT_EQ (button->getNodeId(), 3);
        EXPECT_EQ (button->getSubPresetFolderName(), "PresetBarTest");
    }
}

TEST_F (ZAREffectPanelPresetBarTest, LayoutFollowsTheBarWidth)
{
    for (const auto size : { juce::Point<int> (746, 26), juce::Point<int> (900, 30) })
    {
        SCOPED_TRACE (size.toString());
        bar.setSize (size.x, size.y);
        // Buttons are centred vertically: a height of 26 gives y = 1, and 30 gives y = 3.
        const auto w = size.x, y = (size.y - 24) / 2;
        const auto at = [y] (int x, int width = 24)
        { return juce::Rectangle<int> (x, y, width, 24); };

        EXPECT_EQ (bar.getTooltipButton().getBounds(), at (174));
        EXPECT_EQ (bar.getNotificationButton().getBounds(), at (230));
        EXPECT_EQ (bar.getPreviousButton().getBounds(), at (258));
        // The name button takes up the slack between the group placed from the left edge and the
        // one placed from the right: 746 - 564 = 182, and 900 - 564 = 336.
        EXPECT_EQ (bar.getNameButton().getBounds(), at (282, w - 282 - 282));
        EXPECT_EQ (bar.getNextButton().getBounds(), at (w - 282));
        EXPECT_EQ (bar.getSaveButton().getBounds(), at (w - 254));
        EXPECT_EQ (bar.getRandomButton().getBounds(), at (w - 226));
        EXPECT_EQ (bar.getSettingsButton().getBounds(), at (w - 198));
        // Unlike the buttons, the meter keeps y = 6 at both heights.
        EXPECT_EQ (bar.getCpuMeter().getBounds(), juce::Rectangle<int> (w - 158, 6, 64, 16));
    }
    bar.setSize (746, 26);
    EXPECT_EQ (bar.getNameButton().getWidth(), 182);
}

TEST_F (ZAREffectPanelPresetBarTest, DividersAreSixOnePixelLines)
{
    const auto image = paintToImage (bar);
    const auto divider = juce::Colour (0xff4e5765);
    // Each line falls in a gap between buttons. The tooltip button ends at 198 and the
    // notification button starts at 230, with lines at 200 and 228.
    for (const auto x : { 200, 228, 256, 490, 518, 546 })
    {
        SCOPED_TRACE (x);
        for (int y = 5; y < 21; ++y)
            EXPECT_EQ (image.getPixelAt (x, y), divider) << y;
        // The pixels just above, below and beside each line must be clear, which fixes it at one
        // column by 16 rows, 5 to 20.
        EXPECT_EQ (image.getPixelAt (x, 4).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (x, 21).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (x - 1, 12).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (x + 1, 12).getAlpha(), 0);
    }

    int painted = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            painted += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
    // Counting every painted pixel, 96 in all, rules out anything the samples above would miss.
    EXPECT_EQ (painted, 6 * 16) << "no background of its own";
}

TEST_F (ZAREffectPanelPresetBarTest, SettingsClickTicksFromTheStateAtEachClick)
{
    // Returns the id of the ticked item, or an empty set when it is not ticked. Sub-menus are
    // searched as well.
    const auto tickedIds = [this]
    {
        std::set<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menus.pending().menu, true); it.next();)
            if (it.getItem().isTicked && it.getItem().text == "Enable OpenGL")
                ids.insert (it.getItem().itemID);
        return ids;
    };

    services.globalInfo->setProperty ("ENABLE_OPEN_GL", false);
    bar.getSettingsButton().mouseDown (pressOn (bar.getSettingsButton()));
    ASSERT_EQ (menus.numPending(), 1u);
    EXPECT_EQ (menus.pending().options.getTargetComponent(), &bar.getSettingsButton());
    EXPECT_TRUE (tickedIds().empty());
    menus.dismiss();
    EXPECT_EQ (bar.getSettingsButton().getState(), juce::Button::buttonNormal);

    // Changed between two clicks on the same button, so a menu built once and reused would show
    // the old tick.
    services.globalInfo->setProperty ("ENABLE_OPEN_GL", true);
    bar.getSettingsButton().mouseDown (pressOn (bar.getSettingsButton()));
    EXPECT_EQ (tickedIds(), (std::set<int> { 32 }));
    menus.dismiss();
    services.globalInfo->setProperty ("ENABLE_OPEN_GL", false);
}
