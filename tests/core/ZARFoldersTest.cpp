/*
 * Checks where the product's folders lie, how disk access is tested and repaired, how files are
 * listed and how access problems become issues on the processor. Tests that need a different data
 * folder redirect XDG_DATA_HOME for their own duration, and the lookups have to happen while that
 * holds. Log output is compared as whole lists, so an extra line fails as surely as a missing one.
 */
#include "core/ZARFolders.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/issues/DiskPermissionsFailed.h"
#include "support/LogTail.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// The access lines written since the tail was made, without time stamp and level padding.
juce::StringArray accessLines (const LogTail& tail)
{
    // Cutting after the first "Z][" leaves the level and its bracket, as in "WARN ] Missing write
    // access: ...". A line without that mark becomes an empty string.
    juce::StringArray result;
    for (const auto& line : tail.lines())
        result.add (line.fromFirstOccurrenceOf ("Z][", false, false));
    return result;
}

// Fixed answers for the probe, so that refusals can be tested without touching the disk.
bool allow (const juce::File&) { return true; }
bool refuse (const juce::File&) { return false; }

// Points the data folder somewhere else for one test and puts it back afterwards.
struct ScopedDataHome
{
    // The old value is read in the initialiser, before the body overwrites it. The environment
    // belongs to the whole process, so every folder lookup meant for the new place must run within
    // this object's life.
    explicit ScopedDataHome (const juce::String& path)
        : previous (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}))
    {
        setenv ("XDG_DATA_HOME", path.toRawUTF8(), 1);
    }
    ~ScopedDataHome() { setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1); }

    juce::String previous;
};
} // namespace

TEST (ZARFolders, GettersCreateTheirFoldersOnDemand)
{
    // Only a free name is chosen here; the folder itself appears when a getter needs it.
    const juce::TemporaryFile root;
    const ScopedDataHome home (root.getFile().getFullPathName());

    const auto product = root.getFile().getChildFile ("Tarnwick/Veloxen");
    EXPECT_EQ (ZARFolders::getUserSubPresetFolder ("Voices"), product.getChildFile ("SubPresets/Voices/User"));
    EXPECT_TRUE (product.getChildFile ("SubPresets/Voices/User").isDirectory());
    EXPECT_TRUE (ZARFolders::getPresetsFolder().isDirectory());

    // The changelog getter creates the Updates folder but not the one for the version, so a
    // missing version folder still means that nothing was stored for it.
    const auto changelog = ZARFolders::getChangelogFile ("1.2.0");
    EXPECT_EQ (changelog, product.getChildFile ("Updates/1.2.0/Changelog.txt"));
    EXPECT_TRUE (product.getChildFile ("Updates").isDirectory());
    EXPECT_FALSE (product.getChildFile ("Updates/1.2.0").exists());

    EXPECT_EQ (ZARFolders::getProductFile ("global.settings"), product.getChildFile ("global.settings"));
    EXPECT_FALSE (product.getChildFile ("global.settings").exists());
    // The folder has content by now, so it has to be removed recursively.
    root.getFile().deleteRecursively();
}

TEST (ZARFolders, HasDiskAccessLogsExactlyTheProblemsItFinds)
{
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());

    {
        LogTail tail;
        // A missing parent ends the check: one error names the parent, and no read or write line
        // for the file follows.
        EXPECT_FALSE (ZARFolders::hasDiskAccess (folder.getChildFile ("missing/file.txt")));
        EXPECT_EQ (accessLines (tail), juce::StringArray ("ERROR] Parent does not exist or is not a directory: " + folder.getChildFile ("missing").getFullPathName()));
    }
    {
        LogTail tail;
        // A file that does not exist yet passes silently as long as its folder is usable.
        EXPECT_TRUE (ZARFolders::hasDiskAccess (folder.getChildFile ("not-yet.txt")));
        EXPECT_TRUE (tail.text().isEmpty());
    }
    {
        const auto settings = folder.getChildFile ("global.settings");
        settings.replaceWithText ("x");
        // Mode 0444 takes away every write bit. The check then warns, adds write access and still
        // succeeds.
        chmod (settings.getFullPathName().toRawUTF8(), 0444);
        LogTail tail;
        EXPECT_TRUE (ZARFolders::hasDiskAccess (settings));
        EXPECT_EQ (accessLines (tail), juce::StringArray ("WARN ] Missing write access: " + settings.getFullPathName()));
        struct stat info
        {
        };
        // The mode is read again from disk, as the returned true alone would not show that the
        // repair took place.
        stat (settings.getFullPathName().toRawUTF8(), &info);
        EXPECT_NE (info.st_mode & S_IWUSR, 0u);
    }
    folder.deleteRecursively();
}

// One call of checkAccess: the probe's answers for read, write and adding write access, in that
// order, and the result and log lines they must lead to.
struct ProbeCase
{
    ZARFolders::AccessProbe probe;
    bool isParent;
    bool expected;
    juce::StringArray lines;
};

TEST (ZARFolders, CheckAccessRefusalsAndRepairs)
{
    const auto path = juce::File ("/some/place");
    const juce::String p = ": " + path.getFullPathName();
    // Refused read access is final, with no repair tried. Refused write access warns first and
    // then tries to add it, so { allow, refuse, allow } still gives true while { allow, refuse,
    // refuse } adds an error and gives false. In { allow, allow, refuse } the last answer has no
    // effect. The parent flag changes only the wording.
    const ProbeCase cases[] = {
        { { refuse, allow, allow }, false, false, { "ERROR] Missing read access" + p } },
        { { refuse, allow, allow }, true, false, { "ERROR] Parent missing read access" + p } },
        { { allow, allow, refuse }, false, true, {} },
        { { allow, refuse, allow }, true, true, { "WARN ] Parent missing write access" + p } },
        { { allow, refuse, refuse }, false, false, { "WARN ] Missing write access" + p, "ERROR] Failed to add write access" + p } },
        { { allow, refuse, refuse }, true, false, { "WARN ] Parent missing write access" + p, "ERROR] Parent failed to add write access" + p } },
    };

    for (const auto& c : cases)
    {
        LogTail tail;
        EXPECT_EQ (ZARFolders::checkAccess (path, c.isParent, c.probe), c.expected);
        EXPECT_EQ (accessLines (tail), c.lines) << accessLines (tail).joinIntoString ("|");
    }
}

TEST (ZARFolders, CheckDiskPermissionsQueuesOneIssuePerPath)
{
    {
        LogTail tail;
        // Without a processor there is nowhere to queue an issue: the answer is still false, and
        // nothing is logged.
        EXPECT_FALSE (ZARFolders::checkDiskPermissions (nullptr, juce::File ("/nowhere/at/all")));
        EXPECT_TRUE (tail.text().isEmpty());
    }

    VeloxenAudioProcessor processor;
    const juce::TemporaryFile folderFile;
    const auto target = folderFile.getFile().getChildFile ("file.xml"); // its folder does not exist
    LogTail tail;
    // The same path is checked twice on purpose: both calls report false, yet only one issue may
    // be queued.
    EXPECT_FALSE (ZARFolders::checkDiskPermissions (&processor, target));
    EXPECT_FALSE (ZARFolders::checkDiskPermissions (&processor, target));
    EXPECT_TRUE (tail.text().contains ("[WARN ] Disk permissions issue dispatched: " + target.getFullPathName()));

    const auto issues = processor.getActionableIssueManager()->getIssues();
    ASSERT_EQ (issues.size(), 1u);
    auto issue = std::dynamic_pointer_cast<ZARIssues::DiskPermissionsFailed> (issues.front());
    ASSERT_NE (issue, nullptr);
    // The user is asked to open up the folder, not the file, since the folder is what is missing.
    EXPECT_EQ (issue->getDescription(), "Please grant write access to:\n" + target.getParentDirectory().getFullPathName());
    // The identifier is built from title and description, and the description names the path, so a
    // repeated path gives an equal identifier and another folder a different one.
    EXPECT_EQ (issue->getIdentifier(), (issue->getTitle() + issue->getDescription()).toStdString());

    EXPECT_TRUE (ZARFolders::checkDiskPermissions (&processor, ZARFolders::getProductFile ("writable.txt")));
}

TEST (ZARFolders, ListingsSortByNameInNaturalOrderAcrossFolders)
{
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    // Created out of order over several folders. The search goes into subfolders, even hidden
    // ones, and takes the extension in either case, but leaves out the text file.
    for (const auto* name : { "b/2.xml", "a/10.xml", "a/1.XML", "a/notes.txt", "a/.hidden/3.xml" })
        folder.getChildFile (name).create();

    juce::StringArray names;
    for (const auto& file : ZARFolders::getXmlFilesInFolder (folder))
        names.add (file.getFileName());
    // Sorting goes by file name and not by folder, so 2.xml from b stands between two files from
    // a. Numbers compare by value, which puts 10 last.
    EXPECT_EQ (names, (juce::StringArray { "1.XML", "2.xml", "3.xml", "10.xml" }));
    EXPECT_TRUE (ZARFolders::getXmlFilesInFolder (folder.getChildFile ("missing")).isEmpty());
    folder.deleteRecursively();

    const auto kind = ZARFolders::getSubPresetFolder ("ListingTest");
    for (const auto* name : { "Pad 10", "Pad 2", "_Keys", "bass" })
        kind.getChildFile (name).createDirectory();
    names.clear();
    for (const auto& sub : ZARFolders::getSubPresetSubFolders ("ListingTest"))
        names.add (sub.getFileName());
    // Case is ignored, so "bass" comes before "Pad 2", and the underscore sorts ahead of the
    // letters.
    EXPECT_EQ (names, (juce::StringArray { "_Keys", "bass", "Pad 2", "Pad 10" }));
    kind.deleteRecursively();
}

TEST (ZARFolders, AMakerFolderThatCannotExistQueuesOneNoDiskAccessIssue)
{
    // No folder can be made below a plain file, whatever rights the user has, so the failure does
    // not depend on permissions.
    const juce::TemporaryFile blocker;
    blocker.getFile().replaceWithText ("a file where a folder should go");
    const ScopedDataHome home (blocker.getFile().getChildFile ("data").getFullPathName());

    // The processor must be built after the redirection, as the issue is raised while it is
    // constructed.
    VeloxenAudioProcessor processor;
    const auto issues = processor.getActionableIssueManager()->getIssues();
    ASSERT_EQ (issues.size(), 1u);
    auto& issue = *issues.front();
    EXPECT_EQ (issue.getIdentifier(), "NO_DISK_ACCESS");
    EXPECT_EQ (issue.getTitle(), "Missing support directory");
    EXPECT_EQ (issue.getDescription(), "The required support directory is unavailable.");
    EXPECT_EQ (issue.getPrompt(), "Please quit and re-install the plugin.");
    EXPECT_TRUE (issue.isBlocking());
    const auto buttons = issue.getButtonDescriptions();
    ASSERT_EQ (buttons.size(), 1u);
    EXPECT_EQ (buttons.front().label, "Download installer");
    // The single queued issue is also the current one, the very same object.
    EXPECT_EQ (processor.getActionableIssueManager()->getCurrentIssue(), issues.front());
}
