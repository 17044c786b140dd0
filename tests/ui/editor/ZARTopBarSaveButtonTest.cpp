/*
 * Tests the save button from the click to the file on disk, along two routes. The first fixture
 * answers the file dialog from a script, so a test can hand the button a path of its choice. The
 * second shows the framework's real dialog without the desktop's native one and types into it,
 * which covers the dialog's own name handling as well. Both then look at the same results: the
 * files written, the current sub-preset name, the messages and activities logged, and the issues
 * queued for the user. Dialog clicks arrive as messages, so the second route must run the message
 * loop before it checks anything.
 */
#include "ui/editor/ZARTopBarSaveButton.h"

#include "services/issues/DiskPermissionsFailed.h"
#include "state/ZARSubPresetActions.h"
#include "support/MessageLoop.h"
#include "support/ZARScriptedMenus.h"
#include "ui/editor/PresetBarTestServices.h"
#include "ui/kit/ZARFileChooserPresenter.h"

#include <gtest/gtest.h>

namespace
{
bool refuseAll (const juce::File&) { return false; }
bool allowAll (const juce::File&) { return true; }
// Injected through the button's accessProbe, this makes the access check fail without changing
// permissions on the real disk. It has static lifetime, so a pointer to it stays valid for the
// whole test.
const ZARFolders::AccessProbe noWriteAccess { allowAll, refuseAll, refuseAll };

class ZARTopBarSaveButtonTest : public ::testing::Test
{
protected:
    ZARTopBarSaveButtonTest()
    {
        button.setSubPresetMode (true, panel.getNodeId(), panel.getSubPresetFolderName());
        button.setBounds (0, 0, 24, 24);
        button.setVisible (true);
        // A known starting name lets the failure tests show that a save that did not happen left
        // it alone.
        services.effectNodeState().setProperty ("SubPresetName", "Before", nullptr);
    }

    juce::File userFolder() { return ZARFolders::getUserSubPresetFolder (panel.getSubPresetFolderName()); }

    // Clicks the button and picks the file in the save dialog.
    void saveAs (const juce::File& file)
    {
        // The press only opens the dialog; the save runs when choose() delivers the file. A failed
        // assertion here leaves this helper but not the calling test.
        button.mouseDown (pressOn (button));
        ASSERT_TRUE (dialogs.hasPending());
        dialogs.choose ({ file });
    }

    int countFiles (const juce::File& folder) const
    {
        // Searches subfolders too, so a stray temporary file at any depth changes the count.
        // Folders are not counted.
        return folder.findChildFiles (juce::File::findFiles, true, "*").size();
    }

    PresetBarTestServices services;
    TestPresetBarOwner panel;
    ZARScriptedFileDialogs dialogs;
    ZARTopBarSaveButton button { &services };
};

juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
{
    // Depth first: a child is tested before its own children, and the first button with exactly
    // this text wins. The parent itself is not tested.
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* nested = findButton (*child, text))
            return nested;
    }
    return nullptr;
}

template <typename ComponentType>
ComponentType* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        // The dynamic_cast also accepts classes derived from the requested type. As in
        // findButton(), the parent itself is not a candidate.
        if (auto* match = dynamic_cast<ComponentType*> (child))
            return match;
        if (auto* nested = findChild<ComponentType> (*child))
            return nested;
    }
    return nullptr;
}

// The framework's own chooser, drawn by the framework as on a machine without a desktop dialog helper.
class FrameworkDrawnDialogs : public ZARFileChooserPresenter
{
public:
    std::unique_ptr<Dialog> present (const Request& request, ResultHandler onClosed) override
    {
        // The request is const, so a copy carries the changed flag; the rest of the request
        // reaches the base presenter as the button made it.
        auto drawn = request;
        drawn.useNativeDialogs = false;
        return ZARFileChooserPresenter::present (drawn, std::move (onClosed));
    }

    // Closes the open dialog with its cancel button.
    static void cancel()
    {
        // The label is looked up through TRANS so that it matches the dialog's button text under a
        // translation too.
        if (auto* box = openBox())
            if (auto* button = findButton (*box, TRANS ("Cancel")))
                button->triggerClick();
        // The click is delivered as a message, so the box is still open at this point. The limit
        // of four rounds turns a dialog that will not close into a failed expectation instead of
        // an endless loop.
        for (int i = 0; i < 4 && openBox() != nullptr; ++i)
            MessageLoop::runPostedMessages();
    }

    static juce::FileChooserDialogBox* openBox()
    {
        // The box belongs to the framework and the tests keep no handle to it, so it is found
        // among the modal components. Null means that no file dialog is open.
        auto& modal = *juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (modal.getModalComponent (i)))
                return box;
        return nullptr;
    }

    // Types the name into the open dialog and presses its save button, as a user would; false when the
    // button cannot be pressed.
    static bool typeAndSave (const juce::String& name)
    {
        auto* box = openBox();
        auto* browser = box != nullptr ? findChild<juce::FileBrowserComponent> (*box) : nullptr;
        if (browser == nullptr)
            return false;
        browser->setFileName (name);
        // The name box reports its change as a message.
        MessageLoop::runPostedMessages();

        // The browser names its confirming button itself, so asking for that text avoids fixing a
        // label here. A disabled button returns false and leaves the dialog open, which the
        // empty-name test relies on.
        auto* save = findButton (*box, browser->getActionVerb());
        if (save == nullptr || ! save->isEnabled())
            return false;
        save->triggerClick();
        // The click, then the end of the modal state, each arrive as a message.
        for (int i = 0; i < 4 && openBox() != nullptr; ++i)
            MessageLoop::runPostedMessages();
        // One more round after the box has gone, so that messages posted while it closed are
        // handled before the caller looks at files and issues.
        MessageLoop::runPostedMessages();
        // True says only that the button was pressed. A name the save button refuses afterwards,
        // such as three spaces, returns true as well.
        return true;
    }

private:
    // Routes file dialogs to this object for as long as it lives. In the derived fixture it is
    // built after the base class's scripted dialogs, so the click opens the framework's box.
    ZARFileDialogPresenter::ScopedOverride route { *this };
};

class ZARTopBarSaveButtonFrameworkDialog : public ZARTopBarSaveButtonTest
{
protected:
    FrameworkDrawnDialogs frameworkDialogs;
};
} // namespace

TEST_F (ZARTopBarSaveButtonTest, SavesIntoACategoryFolderWithMetaAndPosts)
{
    button.mouseDown (pressOn (button));
    ASSERT_TRUE (dialogs.hasPending());
    const auto& request = dialogs.pending().request;
    EXPECT_EQ (request.title, "Save preset");
    EXPECT_EQ (request.initialFileOrDirectory, userFolder());
    EXPECT_EQ (request.filePatterns, "*.xml");
    EXPECT_TRUE ((request.flags & juce::FileBrowserComponent::saveMode) != 0);
    EXPECT_TRUE ((request.flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0) << "asks before overwriting";

    const auto file = userFolder().getChildFile ("My Sweep.xml");
    dialogs.choose ({ file });

    ASSERT_TRUE (file.existsAsFile());
    // Read as raw bytes because loadFileAsString() strips a byte-order mark, which would hide one
    // from the next check.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << "no byte-order mark";
    // With every CR LF pair removed, a lone CR or LF is what would remain: "a\r\nb\n" becomes
    // "ab\n" and fails.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CR LF";

    const auto saved = juce::ValueTree::fromXml (text);
    const auto meta = saved.getChildWithName ("Meta");
    EXPECT_EQ (meta["PRODUCT_ID"].toString(), "veloxen");
    EXPECT_EQ (meta["VERSION"].toString(), "1.0.4");
    EXPECT_EQ (saved.getChildWithName ("Node_Properties")["SubPresetName"].toString(), "My Sweep");
    EXPECT_EQ (saved.getChildWithName ("Parameters").getNumChildren(), 17);

    EXPECT_EQ (services.subPresetName(), "My Sweep");
    // The whole log is compared, so saving posts this one message and, unlike a random load, opens
    // no state change.
    EXPECT_EQ (services.log.events, (std::vector<std::string> { "SUB_PRESET_SAVED" }));
    EXPECT_EQ (services.lastArgument["SUB_PRESET_SAVED"].toString(), "PresetBarTest");
    EXPECT_EQ (services.analytics.activities, std::vector<int> { 6 });
    EXPECT_EQ (services.issues().getNumIssues(), 0);
}

TEST_F (ZARTopBarSaveButtonTest, RefusalsQueueTheirReasonAndChangeNothing)
{
    struct Case
    {
        const char* name;
        juce::File file;
        const char* title;
        const char* message;
        // Rows that leave the probe out use the real access check. A null title marks the row
        // whose issue is recognised by its type instead of its text.
        const ZARFolders::AccessProbe* probe = &ZARFolders::systemAccessProbe();
    };
    const auto desktop = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("PresetBarDesktop");
    desktop.createDirectory();
    // A preset must lie exactly one folder below the node folder. Factory/Warm is two below and
    // the node folder itself is none, so the table approaches the rule from both sides.
    const auto deeper = panel.folder().getChildFile ("Factory/Warm");
    deeper.createDirectory();

    // The message lists the offending characters in the order of the forbidden list, not as typed:
    // "a*b?c" reports "?*", and "x|y<z>" reports "<>|".
    const Case cases[] = {
        { "outside the sub-presets", desktop.getChildFile ("My Sweep.xml"), "Invalid preset location",
          "Please select a valid location such as the \"User\" folder." },
        { "one level too deep", deeper.getChildFile ("My Sweep.xml"), "Invalid preset location",
          "Please select a valid location such as the \"User\" folder." },
        { "in the node folder itself", panel.folder().getChildFile ("My Sweep.xml"), "Invalid preset location",
          "Please select a valid location such as the \"User\" folder." },
        { "no name", userFolder().getChildFile (".xml"), "Empty preset name", "Enter a name for your preset, and try again." },
        { "forbidden characters", userFolder().getChildFile ("a*b?c.xml"), "Invalid preset name", "Preset names cannot contain \"?*\"" },
        { "forbidden characters in list order", userFolder().getChildFile ("x|y<z>.xml"), "Invalid preset name", "Preset names cannot contain \"<>|\"" },
        { "no write access", userFolder().getChildFile ("My Sweep.xml"), nullptr, nullptr, &noWriteAccess },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto issuesBefore = services.issues().getNumIssues();
        // Both trees are counted, so a file written to the wrong place is noticed as well as one
        // at the chosen path.
        const auto filesBefore = countFiles (panel.folder()) + countFiles (desktop);
        // Set for every row, so one row's probe does not carry over to the next.
        button.accessProbe = c.probe;

        saveAs (c.file);

        EXPECT_FALSE (c.file.existsAsFile());
        EXPECT_EQ (countFiles (panel.folder()) + countFiles (desktop), filesBefore);
        EXPECT_EQ (services.subPresetName(), "Before") << "a refused save renames nothing";
        EXPECT_EQ (services.log.count ("SUB_PRESET_SAVED"), 0);
        EXPECT_TRUE (services.analytics.activities.empty());

        ASSERT_EQ (services.issues().getNumIssues(), issuesBefore + 1);
        const auto issue = services.issues().getCurrentIssue();
        if (c.title != nullptr)
        {
            EXPECT_EQ (issue->getTitle(), c.title);
            EXPECT_EQ (issue->getDescription(), c.message);
            EXPECT_EQ (issue->getPrompt(), "");
            EXPECT_EQ (issue->getIcon().svgData, ZARIssues::getDefaultIssueIcon().svgData);
        }
        else
        {
            EXPECT_NE (dynamic_cast<ZARIssues::DiskPermissionsFailed*> (issue.get()), nullptr);
        }
        // Removed so that getCurrentIssue() in the next round returns that row's issue.
        services.issues().removeIssue (issue);
    }
    desktop.deleteRecursively();
}

TEST_F (ZARTopBarSaveButtonTest, LocationTestIgnoresLetterCase)
{
    // On a file system that tells case apart this is a separate tree from the usual sub-preset
    // folder, so the save passes only if the location check ignores case.
    const auto shouted = ZARFolders::getProductFolder().getChildFile ("SUBPRESETS/presetbartest/USER");
    shouted.createDirectory();
    const auto file = shouted.getChildFile ("Loud.xml");

    saveAs (file);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (services.log.events, (std::vector<std::string> { "SUB_PRESET_SAVED" }));
    ZARFolders::getProductFolder().getChildFile ("SUBPRESETS").deleteRecursively();
}

TEST_F (ZARTopBarSaveButtonTest, UnwritableTargetReportsTheFailureAndKeepsTheName)
{
    // A folder in the file's place passes the access check, but no file can be moved over it.
    const auto blocked = userFolder().getChildFile ("Blocked.xml");
    // create() also makes the missing parent folders, which turns "Blocked.xml" into a folder that
    // is not empty.
    blocked.getChildFile ("inside.txt").create();

    saveAs (blocked);

    EXPECT_TRUE (blocked.getChildFile ("inside.txt").existsAsFile());
    // The one file counted is inside.txt.
    EXPECT_EQ (countFiles (userFolder()), 1) << "no temporary file is left behind";
    EXPECT_EQ (services.subPresetName(), "Before");
    EXPECT_EQ (services.log.count ("SUB_PRESET_SAVED"), 0) << "nothing is posted";
    EXPECT_TRUE (services.analytics.activities.empty());
    EXPECT_TRUE (services.hasIssueTitled ("Preset not saved"));
}

TEST_F (ZARTopBarSaveButtonTest, OverwritingReplacesTheWholeContent)
{
    const auto file = userFolder().getChildFile ("Old.xml");
    // 20000 times 9 characters plus the tags gives 180011, long enough that writing over the start
    // without truncating would leave old text at the end.
    file.replaceWithText ("<old>" + juce::String::repeatedString ("leftover ", 20000) + "</old>");

    saveAs (file);

    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.contains ("leftover"));
    EXPECT_EQ (juce::ValueTree::fromXml (text).getChildWithName ("Node_Properties")["SubPresetName"].toString(), "Old");
}

TEST_F (ZARTopBarSaveButtonTest, CancelOrNoSubPresetModeDoesNothing)
{
    button.mouseDown (pressOn (button));
    dialogs.cancel();

    ZARTopBarSaveButton idle { &services };
    idle.setVisible (true);
    idle.mouseDown (pressOn (idle));
    // Covers both halves: the cancelled dialog is no longer pending, and the button without the
    // mode opened none.
    EXPECT_FALSE (dialogs.hasPending());

    EXPECT_EQ (countFiles (panel.folder()), 0);
    EXPECT_TRUE (services.log.events.empty());
    EXPECT_EQ (services.subPresetName(), "Before");
}

TEST_F (ZARTopBarSaveButtonFrameworkDialog, TypedNamesAreSavedAsListedPresetsOrRefusedWithTheirReason)
{
    struct Case
    {
        const char* what;
        juce::String typed;
        juce::String savedAs; // empty when refused
        const char* refusal = nullptr;
    };
    // ".2" in "Sweep v1.2" must not pass for an extension, while a typed ".xml" must not be
    // doubled. 251 characters plus ".xml" make 255, the usual file system limit for one name.
    // Spaces and dots are not empty to the dialog, so the button has to refuse them.
    const Case cases[] = {
        { "a plain name", "Plain Sweep", "Plain Sweep.xml" },
        { "a name with a dot", "Sweep v1.2", "Sweep v1.2.xml" },
        { "the extension typed", "Typed.xml", "Typed.xml" },
        { "the longest name that fits", juce::String::repeatedString ("n", 251), juce::String::repeatedString ("n", 251) + ".xml" },
        { "spaces only", "   ", {}, "Empty preset name" },
        { "dots only", "...", {}, "Empty preset name" },
        { "300 characters", juce::String::repeatedString ("x", 300), {}, "Preset name too long" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = panel.folder().findChildFiles (juce::File::findFiles, true, "*").size();
        button.mouseDown (pressOn (button));
        ASSERT_NE (FrameworkDrawnDialogs::openBox(), nullptr);
        ASSERT_TRUE (FrameworkDrawnDialogs::typeAndSave (c.typed));
        EXPECT_EQ (FrameworkDrawnDialogs::openBox(), nullptr);
        EXPECT_FALSE (button.isDialogOpen());

        if (c.refusal != nullptr)
        {
            EXPECT_TRUE (services.hasIssueTitled (c.refusal));
            EXPECT_EQ (panel.folder().findChildFiles (juce::File::findFiles, true, "*").size(), before) << "nothing written";
            // The spaces and dots rows expect the same title, so an issue left over from the first
            // would satisfy the second.
            for (const auto& issue : services.issues().getIssues())
                services.issues().removeIssue (issue);
            continue;
        }

        const auto file = userFolder().getChildFile (c.savedAs);
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (services.subPresetName(), file.getFileNameWithoutExtension());
        EXPECT_EQ (services.issues().getNumIssues(), 0);
        // Listed in the preset menu's user folder and among the presets that stepping walks.
        EXPECT_TRUE (ZARFolders::getXmlFilesInFolder (userFolder()).contains (file));
        EXPECT_TRUE (services.presets.getSubPresetActions()->getSubPresetFiles (panel.getSubPresetFolderName()).contains (file.getFullPathName()));
    }
}

// The framework's own dialog greys its save button while the name is empty: nothing can be confirmed,
// so nothing is written or lost, and the user can still cancel.
TEST_F (ZARTopBarSaveButtonFrameworkDialog, AnEmptyNameCannotBeConfirmed)
{
    button.mouseDown (pressOn (button));
    ASSERT_NE (FrameworkDrawnDialogs::openBox(), nullptr);
    EXPECT_FALSE (FrameworkDrawnDialogs::typeAndSave (""));
    EXPECT_TRUE (button.isDialogOpen());

    FrameworkDrawnDialogs::cancel();
    EXPECT_EQ (FrameworkDrawnDialogs::openBox(), nullptr);
    EXPECT_FALSE (button.isDialogOpen());
    EXPECT_EQ (panel.folder().findChildFiles (juce::File::findFiles, true, "*").size(), 0);
    EXPECT_TRUE (services.log.events.empty());
}

// The dialog asks before overwriting the name it was given; with the extension added, the button asks.
TEST_F (ZARTopBarSaveButtonFrameworkDialog, APresetTakenOnlyWithTheAddedExtensionIsReplacedOnceTheUserSaysSo)
{
    const auto taken = userFolder().getChildFile ("Taken.xml");
    taken.replaceWithText ("<keep/>");

    button.mouseDown (pressOn (button));
    // Typed without the extension: the dialog looks for "Taken", finds no such file and closes
    // without asking, which leaves the question to the button.
    ASSERT_TRUE (FrameworkDrawnDialogs::typeAndSave ("Taken"));
    EXPECT_EQ (taken.loadFileAsString(), "<keep/>") << "not before the answer";
    EXPECT_EQ (services.log.count ("SUB_PRESET_SAVED"), 0);

    const auto question = services.issues().getCurrentIssue();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getTitle(), "Replace preset");
    const auto buttons = question->getButtonDescriptions();
    // Fatal on a mismatch, because the list is indexed right after.
    ASSERT_EQ (buttons.size(), 2u);
    EXPECT_EQ (buttons[0].label, "Replace");
    // Running the action stands for pressing "Replace"; the file is written before it returns, as
    // the next lines read it at once.
    buttons[0].action();

    EXPECT_EQ (juce::ValueTree::fromXml (taken.loadFileAsString()).getChildWithName ("Node_Properties")["SubPresetName"].toString(), "Taken");
    EXPECT_EQ (services.log.count ("SUB_PRESET_SAVED"), 1);
}

TEST_F (ZARTopBarSaveButtonFrameworkDialog, TheDialogClosesWithItsButtonAndSavesNothing)
{
    // Held by pointer so that the button can be destroyed while its dialog is still open.
    auto owner = std::make_unique<ZARTopBarSaveButton> (&services);
    owner->setSubPresetMode (true, panel.getNodeId(), panel.getSubPresetFolderName());
    owner->setBounds (0, 0, 24, 24);
    owner->setVisible (true);
    owner->mouseDown (pressOn (*owner));
    auto* box = FrameworkDrawnDialogs::openBox();
    ASSERT_NE (box, nullptr);
    ASSERT_TRUE (owner->isDialogOpen());

    // Becomes null when the component is deleted, whereas the raw pointer would dangle and could
    // not be checked.
    const juce::Component::SafePointer<juce::Component> watched (box);
    owner.reset();
    MessageLoop::runPostedMessages();

    EXPECT_EQ (watched.getComponent(), nullptr) << "the dialog went with the button";
    EXPECT_EQ (FrameworkDrawnDialogs::openBox(), nullptr);
    EXPECT_EQ (panel.folder().findChildFiles (juce::File::findFiles, true, "*").size(), 0);
}
