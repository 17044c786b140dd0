/*
 * Builds issue objects directly and checks the texts, flags, icon and buttons they give, then runs
 * the button actions as the pop-up would. Each issue gets a null first argument, so the tests need
 * neither a processor nor a window. The two helpers turn buttons and icons into values that can be
 * compared, and the label check is an ASSERT because the lines after it pick buttons by index. The
 * disk permission test works on a real temp folder and catches reveal calls through a hook.
 */
#include "constants/ZARBinaryAssets.h"
#include "services/issues/ConnectionFailed.h"
#include "services/issues/DiskPermissionsFailed.h"
#include "services/issues/MaintenanceMode.h"
#include "services/issues/Notification.h"
#include "services/issues/YesNo.h"

#include "support/ZARScopedRevealHook.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the buttons' order, so one comparison covers their number, order and wording.
juce::StringArray labels (ZARIssues::IssueBase& issue)
{
    juce::StringArray result;
    for (const auto& button : issue.getButtonDescriptions())
        result.add (button.label);
    return result;
}

bool sameIcon (ZARIssues::IssueIcon icon, ZARBinaryAsset asset)
{
    return icon.svgData == asset.data && icon.numBytes == asset.size;
}

// A folder of its own under the system's temp folder, removed with everything in it.
struct TempFolder
{
    // getNonexistentChildFile only picks a free name, so the folder has to be made on disk here.
    // The member below is initialised before this body runs.
    TempFolder() { folder.createDirectory(); }
    // Runs on an early return from a failed ASSERT too, so the files made inside do not stay
    // behind.
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veloxen-issues-", "", false);
};
} // namespace

TEST (ZARIssues, NotificationShowsItsTextsAndHoldsThePopUp)
{
    ZARIssues::Notification plain (nullptr, "Title", "Message", "Prompt");
    EXPECT_EQ (plain.getTitle(), "Title");
    EXPECT_EQ (plain.getDescription(), "Message");
    EXPECT_EQ (plain.getPrompt(), "Prompt");
    // The identifier is the title followed by the description, with nothing between them.
    EXPECT_EQ (plain.getIdentifier(), "TitleMessage");
    EXPECT_TRUE (plain.isBlocking());
    EXPECT_TRUE (plain.shouldShow());
    EXPECT_FALSE (plain.isUpdateIssue());
    EXPECT_TRUE (sameIcon (plain.getIcon(), ZARBinaryAssets::issueBell()));
    ASSERT_EQ (labels (plain), juce::StringArray { "Dismiss" });
    EXPECT_TRUE (plain.getButtonDescriptions()[0].action());

    // The fifth argument replaces the bell that the four-argument form above falls back to.
    ZARIssues::Notification warning (nullptr, "T", "M", "P", ZARIssues::getDefaultIssueIcon());
    EXPECT_TRUE (sameIcon (warning.getIcon(), ZARBinaryAssets::issueWarning()));
}

TEST (ZARIssues, YesNoRunsTheChosenActionAndToleratesAMissingNo)
{
    int yes = 0, no = 0;
    ZARIssues::YesNo both (
        nullptr, "Q", "M", "P", [&]
        { ++yes; },
        [&]
        { ++no; },
        "Keep", "Drop");
    EXPECT_TRUE (both.isBlocking());
    EXPECT_EQ (both.getPrompt(), "P");
    EXPECT_TRUE (sameIcon (both.getIcon(), ZARBinaryAssets::issueWarning()));
    ASSERT_EQ (labels (both), (juce::StringArray { "Keep", "Drop" }));
    // Each action runs its own callback alone: after the first button yes is 1 and no is 0, after
    // the second no is 1 too.
    EXPECT_TRUE (both.getButtonDescriptions()[0].action());
    EXPECT_EQ (yes, 1);
    EXPECT_EQ (no, 0);
    EXPECT_TRUE (both.getButtonDescriptions()[1].action());
    EXPECT_EQ (no, 1);

    // With a null No callback the second button must still be there and its action must still
    // return true. The counter keeps its 1 from the first issue, which shows that Yes did not run
    // instead.
    ZARIssues::YesNo onlyYes (
        nullptr, "Q", "M", "P", [&]
        { ++yes; },
        nullptr, "Yes", "No");
    EXPECT_TRUE (onlyYes.getButtonDescriptions()[1].action());
    EXPECT_EQ (yes, 1);
}

TEST (ZARIssues, ConnectivityIssuesHaveTheirFixedTexts)
{
    ZARIssues::ConnectionFailed failed (nullptr);
    ZARIssues::MaintenanceMode maintenance (nullptr);
    // Base pointers let both types go through the same checks; the objects live on the stack
    // beyond the loop.
    const std::pair<ZARIssues::IssueBase*, std::pair<const char*, const char*>> cases[] {
        { &failed, { "Connection failed", "Please check your internet connection." } },
        { &maintenance, { "Maintenance mode", "Please try again later." } },
    };

    for (const auto& [issue, texts] : cases)
    {
        EXPECT_EQ (issue->getTitle(), texts.first);
        EXPECT_EQ (issue->getDescription(), texts.second);
        // These two give no prompt and do not block, unlike Notification and YesNo above.
        EXPECT_TRUE (issue->getPrompt().isEmpty());
        EXPECT_FALSE (issue->isBlocking());
        EXPECT_TRUE (issue->shouldShow());
        EXPECT_TRUE (sameIcon (issue->getIcon(), ZARBinaryAssets::issueWarning()));
        ASSERT_EQ (labels (*issue), juce::StringArray { "Dismiss" });
        EXPECT_TRUE (issue->getButtonDescriptions()[0].action());
    }
}

TEST (ZARIssues, DiskPermissionsNamesWhatExistsAndRevealsTheNearestAncestor)
{
    const TempFolder temp;
    const auto existingFile = temp.folder.getChildFile ("settings.xml");
    // The file has to exist on disk, since the expected result differs between existing and
    // missing paths.
    ASSERT_TRUE (existingFile.replaceWithText ("x"));
    // Neither this path nor the next is created; only the temp folder above them exists.
    const auto deepFolder = temp.folder.getChildFile ("a/b/c/d");
    const auto tooDeep = temp.folder.getChildFile ("1/2/3/4/5/6/7/8/9/10/file.xml");

    // The path handed in, the path the issue names in its text, the word used in title and button,
    // and the path its second button reveals. The last two paths differ when the named one is
    // missing.
    struct Case
    {
        const char* label;
        juce::File given, named;
        const char* kind;
        juce::File revealed;
    };
    // A missing file is named by its parent folder. If that parent is missing too, the word
    // becomes "file" and the reveal climbs: from "d" over "c", "b" and "a" it takes four steps to
    // the temp folder.
    const Case cases[] {
        { "a missing file in an existing folder", temp.folder.getChildFile ("missing.xml"), temp.folder, "folder", temp.folder },
        { "an existing file", existingFile, existingFile, "file", existingFile },
        { "an existing folder", temp.folder, temp.folder, "folder", temp.folder },
        { "a deep missing path", deepFolder.getChildFile ("file.xml"), deepFolder, "file", temp.folder },
        // The parent of file.xml is "10": eight steps up reach "2", which does not exist either.
        { "deeper than the walk goes", tooDeep, tooDeep.getParentDirectory(), "file", temp.folder.getChildFile ("1/2") },
    };

    for (const auto& c : cases)
    {
        ZARIssues::DiskPermissionsFailed issue (nullptr, c.given);
        const juce::String kind (c.kind);
        EXPECT_EQ (issue.getPath(), c.named) << c.label;
        EXPECT_EQ (issue.getTitle(), "Incorrect " + kind + " permissions") << c.label;
        EXPECT_EQ (issue.getDescription(), "Please grant write access to:\n" + c.named.getFullPathName()) << c.label;
        EXPECT_EQ (issue.getPrompt(), "What would you like to do?") << c.label;
        EXPECT_FALSE (issue.isBlocking()) << c.label;
        ASSERT_EQ (labels (issue), (juce::StringArray { "Dismiss", "Reveal " + kind })) << c.label;

        // A new hook for each case starts with an empty list, so Dismiss can be shown to reveal
        // nothing and the second button exactly one path.
        const ZARScopedRevealHook reveals;
        EXPECT_TRUE (issue.getButtonDescriptions()[0].action()) << c.label;
        EXPECT_TRUE (reveals.revealed.empty()) << c.label;
        EXPECT_TRUE (issue.getButtonDescriptions()[1].action()) << c.label;
        // Has to be an ASSERT, because reading element 0 of an empty list is undefined.
        ASSERT_EQ (reveals.revealed.size(), 1u) << c.label;
        EXPECT_EQ (reveals.revealed[0], c.revealed) << c.label;
    }
}
