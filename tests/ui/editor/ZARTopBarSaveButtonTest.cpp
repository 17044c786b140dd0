#include "ui/editor/ZARTopBarSaveButton.h"

#include "services/issues/DiskPermissionsFailed.h"
#include "support/ZARScriptedMenus.h"
#include "ui/editor/PresetBarTestServices.h"

#include <gtest/gtest.h>

namespace
{
bool refuseAll (const juce::File&) { return false; }
bool allowAll (const juce::File&) { return true; }
const ZARFolders::AccessProbe noWriteAccess { allowAll, refuseAll, refuseAll };

class ZARTopBarSaveButtonTest : public ::testing::Test
{
protected:
    ZARTopBarSaveButtonTest()
    {
        button.setSubPresetMode (true, panel.getNodeId(), panel.getSubPresetFolderName());
        button.setBounds (0, 0, 24, 24);
        button.setVisible (true);
        services.effectNodeState().setProperty ("SubPresetName", "Before", nullptr);
    }

    juce::File userFolder() { return ZARFolders::getUserSubPresetFolder (panel.getSubPresetFolderName()); }

    // Clicks the button and picks the file in the save dialog.
    void saveAs (const juce::File& file)
    {
        button.mouseDown (pressOn (button));
        ASSERT_TRUE (dialogs.hasPending());
        dialogs.choose ({ file });
    }

    int countFiles (const juce::File& folder) const
    {
        return folder.findChildFiles (juce::File::findFiles, true, "*").size();
    }

    PresetBarTestServices services;
    TestPresetBarOwner panel;
    ZARScriptedFileDialogs dialogs;
    ZARTopBarSaveButton button { &services };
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
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << "no byte-order mark";
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CR LF";

    const auto saved = juce::ValueTree::fromXml (text);
    const auto meta = saved.getChildWithName ("Meta");
    EXPECT_EQ (meta["PRODUCT_ID"].toString(), "veloxen");
    EXPECT_EQ (meta["VERSION"].toString(), "1.0.4");
    EXPECT_EQ (saved.getChildWithName ("Node_Properties")["SubPresetName"].toString(), "My Sweep");
    EXPECT_EQ (saved.getChildWithName ("Parameters").getNumChildren(), 17);

    EXPECT_EQ (services.subPresetName(), "My Sweep");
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
        const ZARFolders::AccessProbe* probe = &ZARFolders::systemAccessProbe();
    };
    const auto desktop = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("PresetBarDesktop");
    desktop.createDirectory();
    const auto deeper = panel.folder().getChildFile ("Factory/Warm");
    deeper.createDirectory();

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
        const auto filesBefore = countFiles (panel.folder()) + countFiles (desktop);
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
        services.issues().removeIssue (issue);
    }
    desktop.deleteRecursively();
}

TEST_F (ZARTopBarSaveButtonTest, LocationTestIgnoresLetterCase)
{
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
    blocked.getChildFile ("inside.txt").create();

    saveAs (blocked);

    EXPECT_TRUE (blocked.getChildFile ("inside.txt").existsAsFile());
    EXPECT_EQ (countFiles (userFolder()), 1) << "no temporary file is left behind";
    EXPECT_EQ (services.subPresetName(), "Before");
    EXPECT_EQ (services.log.count ("SUB_PRESET_SAVED"), 0) << "nothing is posted";
    EXPECT_TRUE (services.analytics.activities.empty());
    EXPECT_TRUE (services.hasIssueTitled ("Preset not saved"));
}

TEST_F (ZARTopBarSaveButtonTest, OverwritingReplacesTheWholeContent)
{
    const auto file = userFolder().getChildFile ("Old.xml");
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
    EXPECT_FALSE (dialogs.hasPending());

    EXPECT_EQ (countFiles (panel.folder()), 0);
    EXPECT_TRUE (services.log.events.empty());
    EXPECT_EQ (services.subPresetName(), "Before");
}
