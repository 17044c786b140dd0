/*
 * Drives the editor's settings menu through a preset bar and checks what it shows, what a picked
 * item changes and what ends up on disk. The fixture owns the services, a scripted menu host and
 * hooks that record opened pages and revealed files. Most tests call build() first, pick items by
 * their text with choose(), then read back settings, session, logger, bus events or issues. The
 * settings file sits in the product folder and would carry over from test to test, so it is
 * deleted around each one. The support package tests extend the fixture and look inside the
 * archive that the menu writes.
 */
#include "ui/editor/ZARGlobalSettingsPopupMenu.h"

#include "core/ZARLogger.h"
#include "core/ZARProductIdentity.h"
#include "support/CrashInChild.h"
#include "support/SanitizerSkip.h"
#include "support/LogTail.h"
#include "support/ZARScopedRevealHook.h"
#include "support/ZARScriptedMenus.h"
#include "ui/editor/PresetBarTestServices.h"
#include "ui/editor/ZAREffectPanelPresetBar.h"
#include "ui/editor/ZARTopBarSettingsButton.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>

namespace
{
// Settings and logger as a fresh installation has them, before the plug-in is made and after the test.
struct FreshSettings
{
    // Deleting a file that does not exist does no harm, so neither end has to check for it first.
    FreshSettings() { clear(); }
    ~FreshSettings() { clear(); }
    static void clear() { ZARFolders::getProductFile ("global.settings").deleteFile(); }
};

// Both overrides lead to the logger held by the plug-in, so a log level or crash report switch set
// through the menu can be read back with getLogger().
class MenuTestServices : public PresetBarTestServices
{
public:
    ZARLogger* getLogger() override { return plugin->getLogger(); }
    ZARLogMessage log() override { return ZARLogMessage (plugin->getLogger()); }
};

// Records pages opened in the browser for the life of the object.
struct BrowserSpy
{
    // Installs a hook that records each address without its query parameters, and keeps the hook
    // it replaces. The lambda captures this, so the object must not move, and the destructor has
    // to put the old hook back before the list goes away.
    BrowserSpy()
        : previous (ZARGlobalSettingsPopupMenuBase::exchangeBrowserHook ([this] (const juce::URL& url)
                                                                         { opened.add (url.toString (false)); })) {}
    ~BrowserSpy() { ZARGlobalSettingsPopupMenuBase::exchangeBrowserHook (previous); }

    // Declared before previous, so the list already exists when the initialiser of previous
    // installs the hook that writes to it.
    juce::StringArray opened;
    ZARGlobalSettingsPopupMenuBase::BrowserHook previous;
};

// Changes an environment variable for the life of the object. Whether it was set at all is kept
// apart from its text, because unset and empty would otherwise look the same when restoring.
struct ScopedEnvironment
{
    // Only the pointer to the name is kept, so pass a literal or text that outlives the object.
    // The old value is read in the initialisers, before the body overwrites it.
    ScopedEnvironment (const char* n, const juce::String& value)
        : name (n)
        , previous (juce::SystemStats::getEnvironmentVariable (n, {}))
        , hadValue (getenv (n) != nullptr)
    {
        // The last argument allows replacing; with 0, a value already present in the shell would
        // win over the one the test wants.
        setenv (name, value.toRawUTF8(), 1);
    }
    ~ScopedEnvironment()
    {
        // A variable that was not there before is removed again, not left behind as empty text.
        if (hadValue)
            setenv (name, previous.toRawUTF8(), 1);
        else
            unsetenv (name);
    }
    const char* name;
    juce::String previous;
    bool hadValue;
};

// "Support > Log settings > Trace #8": every entry at any depth, separators as "---".
void flatten (const juce::PopupMenu& menu, const juce::String& path, juce::StringArray& out)
{
    // The iterator is told not to descend, as this function recurses itself to know the path. A
    // descending iterator would deliver the entries of a submenu a second time, without their
    // path.
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        // A submenu header adds no line of its own, only the prefix for its entries, so "Support"
        // shows up as "Support > Get help #4" and an empty submenu leaves no trace.
        const auto& item = it.getItem();
        if (item.isSeparator)
            out.add (path + "---");
        else if (item.subMenu != nullptr)
            flatten (*item.subMenu, path + item.text + " > ", out);
        else
            out.add (path + item.text + " #" + juce::String (item.itemID));
    }
}

// Shared set-up for the menu tests. The bar is left empty at first so that a test can prepare
// settings, environment or files before build() creates it.
class ZARGlobalSettingsPopupMenuTest : public ::testing::Test
{
protected:
    // Creates the bar the tests work on. The developer flag goes into the settings file and is
    // loaded before the bar is constructed, so the developer items are there when the menu is
    // first read. The leading 0 in the config leaves out the playback submenu; a test that wants
    // it makes its own bar with 1.
    void build (bool developerMode = false)
    {
        if (developerMode)
        {
            ZARFolders::getProductFile ("global.settings").replaceWithText (R"(<GLOBAL_INFO DEV_FEATURES_MODE="1"/>)");
            services.globalInfo->load();
        }
        bar.emplace (&services, &panel, ZARFXGlobalOptionsConfig { 0, 1 });
    }

    ZARGlobalSettingsPopupMenu& menu() { return bar->getSettingsMenu(); }

    // Opens the menu as a click on the settings button does and returns what it shows.
    const juce::PopupMenu& open()
    {
        // The returned menu belongs to the pending showing, so read it before calling dismiss() or
        // choose(). Each open() has to be followed by one of the two, or the next one would find
        // two menus pending and fail the count.
        bar->getSettingsButton().mouseDown (pressOn (bar->getSettingsButton()));
        EXPECT_EQ (menus.numPending(), 1u);
        return menus.pending().menu;
    }

    // Opens the menu afresh, gathers the texts of ticked items at any depth and closes it without
    // a choice. The texts carry no path and the set has no order, so "Off" alone stands for the
    // entry under "Internal BPM".
    std::set<juce::String> ticked()
    {
        std::set<juce::String> texts;
        for (juce::PopupMenu::MenuItemIterator it (open(), true); it.next();)
            if (it.getItem().isTicked)
                texts.insert (it.getItem().text);
        menus.dismiss();
        return texts;
    }

    // Picks the item with that text through the menu seam; its action runs once the menu has closed.
    void choose (const juce::String& text)
    {
        // JUCE keeps 0 for a menu closed without a choice, so no real item has that id and it can
        // mean "not found". Submenu headers are passed over because they cannot be picked. If two
        // items had the same text, the later one would be taken.
        int id = 0;
        for (juce::PopupMenu::MenuItemIterator it (open(), true); it.next();)
            if (it.getItem().text == text && it.getItem().subMenu == nullptr)
                id = it.getItem().itemID;
        // A failed ASSERT leaves only this function: the calling test carries on, with the menu
        // still open and nothing picked.
        ASSERT_NE (id, 0) << text;
        menus.choose (id);
    }

    using Events = std::vector<std::string>;

    // Gives a void value for a key that was never stored, so a test can tell that apart from a
    // stored false or empty text by asking isVoid().
    juce::var setting (const char* key) { return services.globalInfo->getProperty (key, {}); }
    // The brackets and the load message, in order; other bus traffic left out.
    Events takeEvents()
    {
        // Empties the log as it reads it, so each call returns only what came in since the last.
        // Call it once just before an action to drop the events of the set-up.
        Events kept;
        // The cast reaches the log member of the base class, which the log() method of
        // MenuTestServices hides.
        for (auto& event : std::exchange (static_cast<ControlTestServices&> (services).log.events, {}))
            if (event == "beginStateChange" || event == "endStateChange" || event == "SUB_PRESET_LOAD_FINISHED")
                kept.push_back (event);
        return kept;
    }
    int issueCount() { return services.issues().getNumIssues(); }

    // Declared first, so it is constructed before the services, which then find no settings from
    // an earlier test, and destroyed after them, so the file goes once they are gone.
    FreshSettings fresh;
    MenuTestServices services;
    TestPresetBarOwner panel;
    ZARScriptedMenus menus;
    BrowserSpy browser;
    ZARScopedRevealHook reveals;
    // Declared last and therefore destroyed first, while the services and the panel it was given
    // pointers to still exist.
    std::optional<ZAREffectPanelPresetBar> bar;
};

// The menu of a bar built with { 0, 1 } outside developer mode. Ids count from 1 in display order,
// and separators and submenu headers take none, so adding or dropping one item shifts every number
// after it. With the two playback items in place, for example, "Enable OpenGL" moves from 32 to
// 34.
const juce::StringArray flangerLayout {
    "Initialize preset #1",
    "Show user presets #2",
    "---",
    "View manual #3",
    "Support > Get help #4",
    "Support > Collect support info #5",
    "Support > ---",
    "Support > View logs #6",
    "Support > Log settings > Log crash reports #7",
    "Support > Log settings > ---",
    "Support > Log settings > Trace #8",
    "Support > Log settings > Debug #9",
    "Support > Log settings > Info #10",
    "Support > Log settings > Warning #11",
    "Support > Log settings > Error #12",
    "---",
    "Internal BPM > 0.25x #13",
    "Internal BPM > 0.5x #14",
    "Internal BPM > Off #15",
    "Internal BPM > 2x #16",
    "Internal BPM > 4x #17",
    "---",
    "Window size > 50% #18",
    "Window size > 60% #19",
    "Window size > 70% #20",
    "Window size > 80% #21",
    "Window size > 90% #22",
    "Window size > 100% #23",
    "Window size > 110% #24",
    "Window size > 125% #25",
    "Window size > 150% #26",
    "Window size > 175% #27",
    "Window size > 200% #28",
    "Frame rate > Low #29",
    "Frame rate > Medium #30",
    "Frame rate > High #31",
    "Enable OpenGL #32",
    "---",
};
} // namespace

// Compares the whole flattened tree at once, so an entry that is missing, extra, moved or
// renumbered fails here. The list is printed on failure to show which one it was.
TEST_F (ZARGlobalSettingsPopupMenuTest, FlangerLayoutNumbersItemsWithoutGapsAndLeavesOutPlaybackBehaviour)
{
    build();
    juce::StringArray shown;
    flatten (open(), {}, shown);
    EXPECT_EQ (shown, flangerLayout) << shown.joinIntoString ("\n");
    menus.dismiss();
}

// Uses a bar of its own, as build() leaves the playback submenu out, and reads the root menu
// directly without showing it.
TEST_F (ZARGlobalSettingsPopupMenuTest, PlaybackBehaviourSubmenuTogglesItsSettings)
{
    FreshSettings::clear();
    ZAREffectPanelPresetBar both (&services, &panel, ZARFXGlobalOptionsConfig { 1, 1 });
    juce::StringArray shown;
    flatten (both.getSettingsMenu().getRootMenu(), {}, shown);
    // A missing text gives index -1. Should both be missing, the check compares -1 with 0 and
    // still fails.
    EXPECT_EQ (shown.indexOf ("Playback behavior > Reset on start #18"), shown.indexOf ("Internal BPM > 4x #17") + 1);
    EXPECT_TRUE (shown.contains ("Enable OpenGL #34"));

    // Nothing is shown through the button here, so the ticks have to be brought up to date by hand
    // before they are read.
    both.getSettingsMenu().refreshTicks();
    // An unknown id also gives false, so the check on 18 relies on the layout check above having
    // found that item.
    const auto isTicked = [&] (int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (both.getSettingsMenu().getRootMenu(), true); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().isTicked;
        return false;
    };
    EXPECT_FALSE (isTicked (18));
    EXPECT_TRUE (isTicked (19));
    // Item 19 starts out ticked, so running its action once has to switch the setting off.
    ZARMenuPresenter::findAction (both.getSettingsMenu().getRootMenu(), 19)();
    EXPECT_FALSE ((bool) setting ("NODE_STOP_RESET"));
}

TEST_F (ZARGlobalSettingsPopupMenuTest, DeveloperItemsOnlyInDeveloperModeWithUpperCaseKeys)
{
    build (true);
    juce::StringArray shown;
    flatten (open(), {}, shown);
    menus.dismiss();
    // The numbering carries on from 32, the last id of the normal layout.
    const juce::StringArray developerItems { "Dev | Processor profiling #33", "Dev | Take screenshot #34", "Dev | Resave all subpresets #35" };
    for (const auto& item : developerItems)
        EXPECT_TRUE (shown.contains (item)) << item;
    // Three more lines and no further separator, because the normal layout already ends in one.
    EXPECT_EQ (shown.size(), flangerLayout.size() + 3);

    const auto before = menu().getRootMenu().getNumItems();
    // Lower case letters or a space in the key make the call add nothing, even though developer
    // mode is on.
    for (const auto* key : { "processor_profiling", "PROCESSOR PROFILING", "Processor_Profiling" })
        menu().addDevFeatureItem (key, {});
    EXPECT_EQ (menu().getRootMenu().getNumItems(), before);

    juce::StringArray messages;
    ZARMessageListener spy { &services };
    spy.messageCallback = [&] (const ZARMessage* m)
    { messages.add (m->id + " " + m->arg1.toString()); };
    for (const auto* id : { "PROCESSOR_PROFILING_CHANGED", "TAKE_UI_SCREENSHOT" })
    {
        services.messageManager->addListener (id, &spy);
        spy.addListenedMessage (id);
    }
    choose ("Dev | Processor profiling");
    EXPECT_TRUE (services.globalInfo->getDevFeature ("PROCESSOR_PROFILING"));
    EXPECT_TRUE (ticked().count ("Dev | Processor profiling"));
    choose ("Dev | Take screenshot");
    // The first message carries the new state, which reads as 1. The second has an empty argument,
    // so only the space added by the callback follows its id.
    EXPECT_EQ (messages, juce::StringArray ({ "PROCESSOR_PROFILING_CHANGED 1", "TAKE_UI_SCREENSHOT " }));
}

// Walks the sample item through cancelling, choosing and losing the file, with a scripted dialog
// in place of the real one.
TEST_F (ZARGlobalSettingsPopupMenuTest, TestSampleChooserStoresTheChosenWaveFile)
{
    build (true);
    menu().addDevStandaloneTestSampleItem(); // the bar adds it only under the Standalone wrapper
    ZARScriptedFileDialogs dialogs;

    choose ("Dev | Choose standalone test sample");
    ASSERT_TRUE (dialogs.hasPending());
    EXPECT_EQ (dialogs.pending().request.title, "Test Sample choice");
    EXPECT_EQ (dialogs.pending().request.filePatterns, "*.wav");
    EXPECT_EQ (dialogs.pending().request.initialFileOrDirectory, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory))
        << "no developer checkout above the test binary";
    // Cancelling must leave the key unwritten, which is why the check asks for void and not for an
    // empty path.
    dialogs.cancel();
    EXPECT_TRUE (setting ("STANDALONE_TEST_SAMPLE_PATH_ID").isVoid());

    const auto sample = ZARFolders::getProductFolder().getChildFile ("test sample.wav");
    // The file has to exist on disk, because the item is ticked only while the stored path leads
    // to a file.
    sample.create();
    choose ("Dev | Choose standalone test sample");
    dialogs.choose ({ sample });
    EXPECT_EQ (setting ("STANDALONE_TEST_SAMPLE_PATH_ID").toString(), sample.getFullPathName());
    EXPECT_TRUE (ticked().count ("Dev | Choose standalone test sample"));

    // The stored path stays as it was and only the file goes, so the tick must be worked out from
    // the disk at each showing.
    sample.deleteFile();
    EXPECT_FALSE (ticked().count ("Dev | Choose standalone test sample")) << "a vanished file is not ticked";
}

TEST_F (ZARGlobalSettingsPopupMenuTest, OutsideDeveloperModeNoDeveloperItem)
{
    build();
    const auto before = menu().getRootMenu().getNumItems();
    // The key is well formed and the same one adds an item in developer mode, so the mode is the
    // only reason for nothing being added.
    menu().addDevFeatureItem ("PROCESSOR_PROFILING", "PROCESSOR_PROFILING_CHANGED");
    EXPECT_EQ (menu().getRootMenu().getNumItems(), before);
}

TEST_F (ZARGlobalSettingsPopupMenuTest, TicksFollowTheLiveSettingsAtEveryShowing)
{
    build();
    // Fresh settings tick no window size at all; one appears only after a scale factor has been
    // stored below.
    EXPECT_EQ (ticked(), (std::set<juce::String> { "Info", "Off", "High" }));

    // Changes made elsewhere: a window dragged to 150 %, a factor near a step, another tempo factor.
    services.globalInfo->setProperty ("EDITOR_SCALE_FACTOR", 1.5);
    services.session().getTree().setProperty ("GLOBAL_BPM_SCALAR", 2.0, nullptr);
    EXPECT_EQ (ticked(), (std::set<juce::String> { "Info", "2x", "High", "150%" }));

    struct Case
    {
        double factor;
        const char* tickedStep;
    };
    // A factor close to a step counts as that step: 1.004 ticks 100%, while 1.02 lies too far from
    // both 100% and 110%.
    for (const auto& c : { Case { 1.004, "100%" }, Case { 1.02, nullptr } })
    {
        services.globalInfo->setProperty ("EDITOR_SCALE_FACTOR", c.factor);
        const auto now = ticked();
        // Both neighbours are counted, so a tolerance wide enough to tick two steps at once would
        // give 2 and fail.
        EXPECT_EQ (now.count ("100%") + now.count ("110%"), c.tickedStep != nullptr ? 1u : 0u) << c.factor;
    }

    services.session().getTree().removeProperty ("GLOBAL_BPM_SCALAR", nullptr);
    // Near 0.25 single precision values lie about 3e-8 apart, so 0.250000001 rounds to exactly
    // 0.25. Compared as doubles the two would differ and no step would be ticked.
    services.session().getTree().setProperty ("GLOBAL_BPM_SCALAR", 0.250000001, nullptr);
    EXPECT_TRUE (ticked().count ("0.25x")) << "compared in single precision";
}

// Picks one item from several groups in turn and checks the place each one writes to: the global
// settings, the session tree or the logger.
TEST_F (ZARGlobalSettingsPopupMenuTest, ActionsChangeSettingsSessionLoggerAndPostTheirMessages)
{
    build();
    juce::StringArray messages;
    ZARMessageListener spy { &services };
    spy.messageCallback = [&] (const ZARMessage* m)
    { messages.add (m->id); };
    for (const auto* id : { "EDITOR_SCALE_FACTOR_CHANGED", "ENABLE_OPEN_GL_CHANGED" })
    {
        services.messageManager->addListener (id, &spy);
        spy.addListenedMessage (id);
    }

    choose ("125%");
    EXPECT_EQ ((double) setting ("EDITOR_SCALE_FACTOR"), 1.25);
    choose ("Enable OpenGL");
    EXPECT_TRUE ((bool) setting ("ENABLE_OPEN_GL"));
    // The whole list is compared, so each message must come exactly once and in the order of the
    // picks.
    EXPECT_EQ (messages, juce::StringArray ({ "EDITOR_SCALE_FACTOR_CHANGED", "ENABLE_OPEN_GL_CHANGED" }));

    choose ("Low");
    // "Low" is the first entry of its submenu and is stored as index 0, which getFrameRate() turns
    // into 15 frames per second.
    EXPECT_EQ ((int) setting ("FRAME_RATE_INDEX"), 0);
    EXPECT_EQ (services.globalInfo->getFrameRate(), 15.0);

    choose ("4x");
    // The tempo factor goes into the session tree, unlike the scale, OpenGL and frame rate values,
    // which are global settings.
    EXPECT_EQ ((double) services.session().getTree()["GLOBAL_BPM_SCALAR"], 4.0);

    choose ("Error");
    // "Error" is the fifth level in the submenu and has the value 4. It must reach both the
    // running logger and the stored setting.
    EXPECT_EQ (services.getLogger()->getLogLevel(), 4);
    EXPECT_EQ ((int) setting ("LOG_LEVEL"), 4);

    // The earlier ticks on "Info", "Off" and "High" must be gone, as each of these groups shows
    // one choice at a time.
    EXPECT_EQ (ticked(), (std::set<juce::String> { "Error", "4x", "125%", "Low", "Enable OpenGL" }));
    // Takes the logger back from the level picked above to 2, so "Error" does not stay in force.
    services.getLogger()->setLogLevel (2);
}

TEST_F (ZARGlobalSettingsPopupMenuTest, WebPagesOpenFromTheConfiguredAddressOnly)
{
    const auto enabled = [this] (const juce::String& text)
    {
        // Finding the item is tracked apart from its state, since a missing item would otherwise
        // pass for a disabled one.
        auto found = false, isEnabled = false;
        for (juce::PopupMenu::MenuItemIterator it (open(), true); it.next();)
            if (it.getItem().text == text)
                found = true, isEnabled = it.getItem().isEnabled;
        menus.dismiss();
        EXPECT_TRUE (found) << text;
        return isEnabled;
    };

    build();
    {
        // Shown disabled: the user sees there is nowhere to go.
        ScopedEnvironment none ("VELOXEN_COMPANY_WEBSITE", "");
        EXPECT_FALSE (enabled ("View manual"));
        EXPECT_FALSE (enabled ("Get help"));
        EXPECT_TRUE (enabled ("Collect support info"));
        // choose() goes by the text alone and so reaches a disabled item too; its action must then
        // open nothing.
        choose ("View manual");
        EXPECT_TRUE (browser.opened.isEmpty());
    }
    // Set while the bar already exists. The same menu now enables its web items, so the address
    // has to be read at each showing and not when the menu is built.
    ScopedEnvironment site ("VELOXEN_COMPANY_WEBSITE", "https://maker.example");
    EXPECT_TRUE (enabled ("View manual"));
    EXPECT_TRUE (enabled ("Get help"));
    choose ("View manual");
    choose ("Get help");
    EXPECT_EQ (browser.opened, juce::StringArray ({ "https://maker.example/veloxen-manual", "https://maker.example/support" }));

    choose ("Show user presets");
    choose ("View logs");
    ASSERT_EQ (reveals.revealed.size(), 2u);
    EXPECT_EQ (reveals.revealed[0], ZARFolders::getUserSubPresetFolder ("PresetBarTest"));
    // The folder has to be there on disk as well, since a file browser cannot show one that does
    // not exist.
    EXPECT_TRUE (reveals.revealed[0].isDirectory());
    EXPECT_EQ (reveals.revealed[1], ZARLogger::getLogFile());
}

TEST_F (ZARGlobalSettingsPopupMenuTest, CrashReportsSwitchedOffWriteNoReport)
{
    SKIP_UNDER_SANITIZER (SanitizerSkipReason::deliberateCrash);
    build();
    // Makes a new tail for each crash, as it counts only what is logged after its construction. A
    // shared one would still hold the first report when the switched-off case is checked.
    const auto reportsOfOneCrash = [&]
    {
        LogTail tail;
        crashInChild();
        return tail.count ("CRASH");
    };

    choose ("Log crash reports");
    EXPECT_TRUE ((bool) setting ("CRASH_LOG"));
    EXPECT_TRUE (services.getLogger()->areCrashReportsEnabled());
    EXPECT_EQ (reportsOfOneCrash(), 1);

    choose ("Log crash reports");
    EXPECT_FALSE ((bool) setting ("CRASH_LOG"));
    EXPECT_FALSE (services.getLogger()->areCrashReportsEnabled());
    EXPECT_EQ (reportsOfOneCrash(), 0);

    // The item toggles, so this third pick turns reports on again and the fourth, below, leaves
    // the switch off as it was at the start.
    choose ("Log crash reports");
    EXPECT_EQ (reportsOfOneCrash(), 1);
    choose ("Log crash reports");
}

TEST_F (ZARGlobalSettingsPopupMenuTest, InitializeWithoutDefaultFileQueuesOneNotification)
{
    build();
    choose ("Initialize preset");
    // Picked twice on purpose: the same notification must not pile up, so the count stays at 1.
    choose ("Initialize preset");
    // Without a file no load is begun, so not even an opening bracket may be sent.
    EXPECT_TRUE (takeEvents().empty());
    EXPECT_EQ (issueCount(), 1);
    EXPECT_TRUE (services.hasIssueTitled ("Default preset not found"));
    EXPECT_EQ (services.issues().getCurrentIssue()->getDescription(), "Missing \"DEFAULT\" preset in the User folder.");
}

TEST_F (ZARGlobalSettingsPopupMenuTest, InitializeFromMalformedDefaultClosesTheBracketAndAppliesNothing)
{
    build();
    services.effectNodeState().setProperty ("SubPresetName", "Kept", nullptr);
    // The text breaks off inside a tag, so the file is found but cannot be parsed. That is a
    // different case from a missing file: the load has begun and its bracket is open.
    ZARFolders::getUserSubPresetFolder ("PresetBarTest").getChildFile ("DEFAULT.xml").replaceWithText ("<ZARVeloxenNode><Node_Properties");
    takeEvents();
    choose ("Initialize preset");
    // The closing bracket has to follow on failure too, or the state change would never end. No
    // finished message is sent, as nothing was loaded.
    EXPECT_EQ (takeEvents(), (Events { "beginStateChange", "endStateChange" }));
    EXPECT_EQ (services.subPresetName(), "Kept");
    EXPECT_TRUE (services.hasIssueTitled ("Default preset unreadable"));
}

TEST_F (ZARGlobalSettingsPopupMenuTest, InitializeFromDefaultAppliesItInsideTheBracket)
{
    build();
    panel.addSubPreset ("User/DEFAULT.xml");
    takeEvents();
    choose ("Initialize preset");
    // The finished message comes after the closing bracket, so whoever receives it sees the state
    // change already completed.
    EXPECT_EQ (takeEvents(), (Events { "beginStateChange", "endStateChange", "SUB_PRESET_LOAD_FINISHED" }));
    EXPECT_EQ (services.subPresetName(), "DEFAULT");
    EXPECT_EQ (services.lastArgument["SUB_PRESET_LOAD_FINISHED"].toString(), "PresetBarTest");
    EXPECT_EQ (issueCount(), 0);
}

TEST_F (ZARGlobalSettingsPopupMenuTest, ResaveAsksFirstThenBracketsEachLoadAndWritesToTheDesktop)
{
    // Declared before the environment override, so HOME is restored before this folder object is
    // destroyed.
    const juce::TemporaryFile home;
    home.getFile().createDirectory();
    // The export goes to the Desktop below HOME, so this keeps the files out of the real one.
    ScopedEnvironment homeVariable ("HOME", home.getFile().getFullPathName());

    build (true);
    // Two sub-presets in ordinary folders and one in User, which the export has to leave out.
    for (const auto* path : { "Pads/Warm.xml", "Leads/Bright.xml", "User/mine.xml" })
        panel.addSubPreset (path);
    takeEvents();

    choose ("Dev | Resave all subpresets");
    ASSERT_TRUE (services.hasIssueTitled ("Resave all subpresets"));
    EXPECT_TRUE (takeEvents().empty()) << "nothing happens before the answer";

    auto issue = services.issues().getCurrentIssue();
    // The first button is the one that confirms, so its action starts the export.
    issue->getButtonDescriptions().front().action();

    const Events bracketed { "beginStateChange", "endStateChange", "SUB_PRESET_LOAD_FINISHED" };
    Events expected;
    // Two exported sub-presets with three events each make six. Each load must close its bracket
    // and report before the next one opens.
    for (int i = 0; i < 2; ++i)
        expected.insert (expected.end(), bracketed.begin(), bracketed.end());
    EXPECT_EQ (takeEvents(), expected);

    const auto output = home.getFile().getChildFile ("Desktop/Resaved SubPresets - PresetBarTest");
    for (const auto* path : { "Pads/Warm.xml", "Leads/Bright.xml" })
    {
        const auto xml = juce::parseXML (output.getChildFile (path));
        ASSERT_NE (xml, nullptr) << path;
        const auto* meta = xml->getChildByName ("Meta");
        ASSERT_NE (meta, nullptr);
        EXPECT_EQ (meta->getStringAttribute ("PRODUCT_ID"), "veloxen");
        EXPECT_EQ (meta->getStringAttribute ("VERSION"), "1.0.4");
    }
    EXPECT_FALSE (output.getChildFile ("User").exists());
    ASSERT_EQ (reveals.revealed.size(), 1u);
    EXPECT_EQ (reveals.revealed[0], output);
    // Removed by hand because the TemporaryFile destructor can delete a file or an empty folder,
    // but not a filled one.
    home.getFile().deleteRecursively();
}

// Starts each test with a built bar, no Support folder and a settings file on disk to be packed,
// and removes the packages afterwards.
class ZARSupportPackageTest : public ZARGlobalSettingsPopupMenuTest
{
protected:
    void SetUp() override
    {
        build();
        support().deleteRecursively();
        // The fixture has deleted the settings file, so without this write there would be none to
        // put in the archive.
        services.globalInfo->setProperty ("TOOLTIP_STATE", true); // writes "global.settings"
    }
    void TearDown() override { support().deleteRecursively(); }

    static juce::File support() { return ZARFolders::getProductFolder().getChildFile ("Support"); }
    // Puts the expected name together from product, version, date and logger id, for example
    // Veloxen_1.0.4r1_ followed by the date and eight hex digits. The date is that of the call, so
    // it matches a package made on the same day.
    juce::String packageName()
    {
        return "Veloxen_" + ZARProductIdentity::versionString() + "_" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d") + "_"
               + services.getLogger()->getInstanceId();
    }

    // Sorts without regard to case, so the order of entries in the zip does not matter and
    // "global.settings" comes before "Veloxen.log". Entry names include any folder, so a package
    // that was not flat would show up here.
    juce::StringArray archivedNames (const juce::File& archive)
    {
        juce::ZipFile zip (archive);
        juce::StringArray names;
        for (int i = 0; i < zip.getNumEntries(); ++i)
            names.add (zip.getEntry (i)->filename);
        names.sort (true);
        return names;
    }
};

TEST_F (ZARSupportPackageTest, PacksLogSettingsAndSubPresetIntoAFlatArchive)
{
    ScopedEnvironment site ("VELOXEN_COMPANY_WEBSITE", "https://maker.example");
    // The name holds characters that are not allowed in file names on every platform, so the
    // packed file needs a cleaned one.
    services.effectNodeState().setProperty ("SubPresetName", "Warm: Pad?", nullptr);
    choose ("Collect support info");

    const auto archives = support().findChildFiles (juce::File::findFilesAndDirectories, false);
    ASSERT_EQ (archives.size(), 1) << "no package folder left";
    const auto archive = archives[0];
    // The pattern checks the shape of the name independently of packageName(); the comparison
    // after it ties date and id to this run.
    EXPECT_TRUE (std::regex_match (archive.getFileName().toStdString(), std::regex (R"(Veloxen_1\.0\.4r1_\d{4}-\d{2}-\d{2}_[0-9a-f]{8}\.zip)")))
        << archive.getFileName();
    EXPECT_EQ (archive.getFileName(), packageName() + ".zip");

    const auto names = archivedNames (archive);
    ASSERT_EQ (names.size(), 3) << names.joinIntoString (", ");
    EXPECT_EQ (names[0], "global.settings");
    EXPECT_EQ (names[1], "Veloxen.log");
    EXPECT_EQ (names[2], juce::File::createLegalFileName ("Warm: Pad?") + ".xml");
    EXPECT_FALSE (names[2].containsAnyOf (":?"));

    ASSERT_EQ (reveals.revealed.size(), 1u);
    EXPECT_EQ (reveals.revealed[0], archive);
    ASSERT_TRUE (services.hasIssueTitled ("Support info collected"));
    auto buttons = services.issues().getCurrentIssue()->getButtonDescriptions();
    ASSERT_EQ (buttons.size(), 2u);
    EXPECT_EQ (buttons[0].label, "Contact support");
    EXPECT_EQ (buttons[1].label, "Done");

    buttons[0].action();
    EXPECT_EQ (browser.opened, juce::StringArray ({ "https://maker.example/support" }));
}

TEST_F (ZARSupportPackageTest, WithoutAWebAddressTheNoteOffersNoContactButton)
{
    ScopedEnvironment none ("VELOXEN_COMPANY_WEBSITE", "");
    choose ("Collect support info");
    ASSERT_TRUE (services.hasIssueTitled ("Support info collected"));
    for (const auto& button : services.issues().getCurrentIssue()->getButtonDescriptions())
        EXPECT_NE (button.label, "Contact support");
}

TEST_F (ZARSupportPackageTest, WithoutALogFileNothingIsWarnedAndNoSecondExtension)
{
    // The name already ends in the extension, in capitals, so adding another must be decided
    // without regard to case.
    services.effectNodeState().setProperty ("SubPresetName", "Bright.XML", nullptr);
    ZARLogger::getLogFile().deleteFile();
    choose ("Collect support info");

    EXPECT_EQ (archivedNames (support().getChildFile (packageName() + ".zip")), juce::StringArray ({ "Bright.XML", "global.settings" }));
    // A log file that does not exist reads as empty text, so this holds whether or not the run has
    // written a new one.
    EXPECT_FALSE (ZARLogger::getLogFile().loadFileAsString().contains ("Failed to copy support file"));
}

TEST_F (ZARSupportPackageTest, AnOlderPackageFolderIsReplaced)
{
    const auto stale = support().getChildFile (packageName()).getChildFile ("stale.txt");
    // Creating the file also creates its parent folders, which gives the package folder the very
    // name the next package will use.
    stale.create();
    choose ("Collect support info");
    EXPECT_FALSE (stale.getParentDirectory().exists());
    EXPECT_FALSE (archivedNames (support().getChildFile (packageName() + ".zip")).contains ("stale.txt"));
}

TEST_F (ZARSupportPackageTest, FailingStepsWriteTheirWarningAndStop)
{
    // Made before the first attempt and used for both, so each expected warning must appear
    // exactly once over the two.
    LogTail tail;
    // A file where the package folder belongs cannot become a folder.
    support().getChildFile (packageName()).create();
    choose ("Collect support info");
    EXPECT_EQ (tail.count ("[" + services.getLogger()->getInstanceId() + "][WARN ] Failed to create support package directory"), 1) << tail.text();
    EXPECT_FALSE (support().getChildFile (packageName() + ".zip").exists());
    // Clears the first obstacle, so the next attempt gets past the folder and fails at the archive
    // instead.
    support().getChildFile (packageName()).deleteFile();

    // A folder where the archive belongs cannot be written over: the package folder stays, nothing is shown.
    support().getChildFile (packageName() + ".zip").createDirectory();
    choose ("Collect support info");
    EXPECT_EQ (tail.count ("Failed to create support zip file"), 1) << tail.text();
    EXPECT_TRUE (support().getChildFile (packageName()).isDirectory());
    // Covers both attempts: neither may reveal a file or report success.
    EXPECT_TRUE (reveals.revealed.empty());
    EXPECT_FALSE (services.hasIssueTitled ("Support info collected"));
}
