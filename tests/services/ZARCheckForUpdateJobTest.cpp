/*
 * Runs the update check against a local server with prepared answers and looks at what it leaves
 * behind: two remembered versions, the files in the Updates folder, the issues raised and the log.
 * A test sets an answer on the rig, calls runCheck and then reads the results, which are complete
 * because the job runs on the test's own thread. Good answers lead to an offer to download or
 * install; malformed or oversized ones must leave no file and no issue. Issues are taken off the
 * rig after a check, so that the next one starts from an empty list.
 */
#include "services/ZARChangelogWriter.h"
#include "services/ZARCheckForUpdateJob.h"
#include "services/issues/DiskPermissionsFailed.h"
#include "services/issues/DownloadNewVersion.h"
#include "services/issues/InstallNewVersion.h"

#include "ZARUpdateRig.h"

#include "support/LogTail.h"

#include <gtest/gtest.h>

namespace
{
using json = nlohmann::json;

const juce::String installerBytes = ZARUpdateRig::installerBytes;
constexpr auto sha256Of = &ZARUpdateRig::sha256Of;

struct ZARCheckForUpdateJobTest : public ::testing::Test
{
    // Calls runJob directly instead of through a thread pool, so every effect is in place on
    // return. The job reports that it has finished whatever the outcome, even when the server
    // fails or the answer is refused.
    void runCheck()
    {
        ZARCheckForUpdateJob job (&rig);
        // Handed over at each check, so a test can swap in a failing deletion before it calls
        // runCheck.
        job.deleteFile = deleteFile;
        EXPECT_EQ (job.runJob(), juce::ThreadPoolJob::jobHasFinished);
    }

    // Lists files, folders and hidden entries of one level only, sorted without regard to case so
    // that lists compare the same on every file system. A folder that does not exist gives an
    // empty list.
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (file.getFileName());
        names.sort (true);
        return names;
    }

    ZARUpdateRig rig;
    std::function<bool (const juce::File&)> deleteFile = [] (const juce::File& file)
    { return file.deleteFile(); };
};
} // namespace

TEST_F (ZARCheckForUpdateJobTest, FirstCheckRemembersTheVersionWritesTheChangelogAndOffersTheDownload)
{
    // Holds all three kinds of line break. Each must become one CR LF, and the one that already is
    // CR LF must not be doubled.
    rig.answer ({ { "version", "1.0.5" }, { "changelog", "Fixes\nMore\r\nLast\rEnd" } });
    runCheck();

    EXPECT_EQ (rig.setting ("LAST_KNOWN_VERSION"), "1.0.5");
    // The answer names no forced version, which is stored as 0.0.0 instead of being left absent.
    EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "0.0.0");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (rig.updates().getChildFile ("1.0.5/Changelog.txt").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "Fixes\r\nMore\r\nLast\r\nEnd"); // no byte-order mark in front
    // The changelog is the only entry, so no temporary file stays behind.
    EXPECT_EQ (namesIn (rig.updates().getChildFile ("1.0.5")), juce::StringArray { "Changelog.txt" });

    const auto added = rig.issues.takeAdded();
    ASSERT_EQ (added.size(), 1u);
    auto download = std::dynamic_pointer_cast<ZARIssues::DownloadNewVersion> (added[0].issue);
    ASSERT_NE (download, nullptr);
    EXPECT_EQ (download->getVersion(), "1.0.5");
    EXPECT_FALSE (download->isForced());
    EXPECT_TRUE (added[0].show);
    EXPECT_TRUE (added[0].notify);

    const auto requests = rig.server.getRequests();
    // A single request: the installer is offered, not fetched, during the check.
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_TRUE (requests[0].query.contains ("product_version=1.0.4"));
}

TEST_F (ZARCheckForUpdateJobTest, ChangelogKeepsNonAsciiTextAsUtf8)
{
    rig.answer ({ { "version", "1.0.5" }, { "changelog", "Caf\xc3\xa9 \xe2\x99\xaa" } });
    runCheck();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (rig.updates().getChildFile ("1.0.5/Changelog.txt").loadFileAsData (bytes));
    // Nine bytes: 3 for "Caf", 2 for the accented letter, 1 for the space and 3 for the note sign.
    // Comparing bytes also catches a wrong encoding that would still read back as text.
    EXPECT_EQ (bytes, juce::MemoryBlock ("Caf\xc3\xa9 \xe2\x99\xaa", 9));
}

TEST_F (ZARCheckForUpdateJobTest, ASecondCheckOfTheSameVersionQueuesWithoutShowing)
{
    rig.answer ({ { "version", "1.0.5" }, { "changelog", "x" } });
    runCheck();
    // Drops what the first check added, so the list below belongs to the second alone.
    rig.issues.takeAdded();

    runCheck();
    const auto added = rig.issues.takeAdded();
    ASSERT_EQ (added.size(), 1u);
    // The version was already remembered by the first check, so it no longer counts as new. The
    // issue is still added and notified.
    EXPECT_FALSE (added[0].show);
    EXPECT_TRUE (added[0].notify);
}

TEST_F (ZARCheckForUpdateJobTest, ForcedUpdateIsShownAndBlocking)
{
    rig.settings.setProperty ("LAST_KNOWN_VERSION", "1.0.6"); // not new, so only forced can show it
    // The running version is 1.0.4, below the forced 1.0.5, and that is what makes the update
    // forced.
    rig.answer ({ { "version", "1.0.6" }, { "last_forced_update_version", "1.0.5" }, { "changelog", "x" } });
    runCheck();

    EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "1.0.5");
    const auto added = rig.issues.takeAdded();
    ASSERT_EQ (added.size(), 1u);
    EXPECT_TRUE (added[0].show);
    EXPECT_TRUE (added[0].issue->isBlocking());
    EXPECT_EQ (added[0].issue->getTitle(), "Version 1.0.4 is unsupported.");
}

TEST_F (ZARCheckForUpdateJobTest, AnswersThatChangeNothing)
{
    struct Case
    {
        const char* name;
        int status;
        juce::String body;
    };
    // The first two bodies would be accepted with status 200, so only the status can be the reason
    // for ignoring them. The others arrive with 200 and fail on their content.
    const Case cases[] = {
        { "503", 503, json ({ { "version", "1.0.9" }, { "changelog", "x" } }).dump() },
        { "404", 404, json ({ { "version", "1.0.9" }, { "changelog", "x" } }).dump() },
        { "not JSON", 200, "version=1.0.9" },
        { "not an object", 200, "[\"1.0.9\"]" },
        { "no version", 200, json ({ { "changelog", "x" } }).dump() },
        { "version as number", 200, json ({ { "version", 109 }, { "changelog", "x" } }).dump() },
    };

    // All cases share one rig, and the settings must still be absent after each, so an answer that
    // stored anything would fail at its own name.
    for (const auto& c : cases)
    {
        rig.server.route (ZARUpdateRig::latestPath, ZARLoopbackHttpServer::Reply::text (c.status, c.body));
        runCheck();
        EXPECT_EQ (rig.setting ("LAST_KNOWN_VERSION"), "<absent>") << c.name;
        EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "<absent>") << c.name;
        EXPECT_TRUE (namesIn (rig.updates()).isEmpty()) << c.name;
        EXPECT_TRUE (rig.issues.takeAdded().empty()) << c.name;
    }
}

TEST_F (ZARCheckForUpdateJobTest, NoServerChangesNothing)
{
    // Replaces the rig's server for the rest of the test, so the request fails to connect instead
    // of getting an error status.
    ZARScopedServerAddresses nowhere ("http://127.0.0.1:1");
    runCheck();
    EXPECT_EQ (rig.setting ("LAST_KNOWN_VERSION"), "<absent>");
    EXPECT_TRUE (namesIn (rig.updates()).isEmpty());
    EXPECT_TRUE (rig.issues.takeAdded().empty());
}

TEST_F (ZARCheckForUpdateJobTest, SameOrOlderVersionIsRememberedButOffersNothing)
{
    // The remembered version follows the latest answer, even downwards: 1.0.4 is replaced by
    // 1.0.3. A suffix as in 1.0.5-beta is remembered too, but is not offered as an update over
    // 1.0.4.
    for (const auto* version : { "1.0.4", "1.0.3", "1.0", "1.0.5-beta" })
    {
        rig.answer ({ { "version", version }, { "changelog", "x" } });
        runCheck();
        EXPECT_EQ (rig.setting ("LAST_KNOWN_VERSION"), version);
        EXPECT_TRUE (namesIn (rig.updates()).isEmpty()) << version;
        EXPECT_TRUE (rig.issues.takeAdded().empty()) << version;
    }
}

TEST_F (ZARCheckForUpdateJobTest, WrongTypesReadAsAbsent)
{
    // The numbers 105 and 7 are not converted to text. The forced version falls back to 0.0.0 and
    // the changelog counts as missing, while the valid version is still remembered.
    rig.answer ({ { "version", "1.0.5" }, { "last_forced_update_version", 105 }, { "changelog", 7 } });
    runCheck();

    EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "0.0.0");
    EXPECT_EQ (rig.setting ("LAST_KNOWN_VERSION"), "1.0.5");
    EXPECT_FALSE (rig.updates().getChildFile ("1.0.5/Changelog.txt").exists());
    EXPECT_TRUE (rig.issues.takeAdded().empty()); // no changelog, no issue
}

TEST_F (ZARCheckForUpdateJobTest, HostileVersionsTouchNoFolder)
{
    // The folder that holds Updates. A version used as a path with one step up would show here.
    const auto outside = rig.updates().getParentDirectory();
    const auto absolute = outside.getChildFile ("absolute").getFullPathName();
    // The settings file and the log exist before the first hostile answer, so only new entries show.
    rig.settings.setProperty ("LAST_KNOWN_VERSION", "0.0.0");
    rig.log().setLevel (3).appendText ("before the hostile answers");
    const auto before = namesIn (outside);

    // Mixes climbing paths with both kinds of slash, an absolute path, empty parts between or
    // before dots, and digits followed by a letter, a space or a path.
    for (const juce::String version : { "../../x", absolute.toRawUTF8(), "..\\..\\x", "", "1..9", "1.0.9x", "1.0.9 ", "9.9.9/..", ".1.2" })
    {
        // Made anew for each version, so its counts cover this check only.
        const LogTail log;
        rig.answer ({ { "version", version.toStdString() }, { "changelog", "x" } });
        runCheck();
        EXPECT_EQ (log.count ("WARN"), 1) << version;
        // Either wording will do, but exactly one refusal must be logged.
        EXPECT_EQ (log.count ("malformed version") + log.count ("refused a version"), 1) << version;
        EXPECT_TRUE (namesIn (rig.updates()).isEmpty()) << version;
        EXPECT_EQ (namesIn (outside), before) << version;
        EXPECT_TRUE (rig.issues.takeAdded().empty()) << version;
    }
    EXPECT_FALSE (juce::File (absolute).exists());
    // "../../x" from the Updates folder is the maker's folder's x; the folders above it too.
    for (auto folder = outside.getParentDirectory(); folder != ZARFolders::getCommonApplicationDataFolder().getParentDirectory(); folder = folder.getParentDirectory())
        EXPECT_FALSE (folder.getChildFile ("x").exists()) << folder.getFullPathName();
}

// Version texts longer than any real one are neither stored nor logged whole nor made into a folder; the
// refusal is one short line. A changelog past its cap is refused before anything is made for it.
TEST_F (ZARCheckForUpdateJobTest, OverlongTextsAreRefusedWithOneShortLineAndNothingKept)
{
    // 4 characters of prefix and 300 digits give the 304 that the refusal lines name.
    const auto manyDigits = "1.0." + juce::String::repeatedString ("9", 300);
    struct Case
    {
        const char* name;
        json answer;
        const char* line;
        int warnings; // the refusal, and the request's own failure line when the answer itself is refused
    };
    // Sizes sit on both sides of the answer limit of 1048576 bytes. 900 * 1024 = 921600 fits, so
    // the version itself is refused with one warning; 1 << 20 digits plus the JSON around them do
    // not fit, so the whole answer is refused and the request adds its own warning. The changelog
    // of 300 * 1024 = 307200 bytes has no line breaks, so its size is the same before and after
    // conversion.
    const std::vector<Case> cases = {
        { "300-digit version", { { "version", manyDigits.toStdString() }, { "changelog", "x" } }, "refused a version of 304 characters", 1 },
        { "900 KB version", { { "version", std::string (900 * 1024, '1') }, { "changelog", "x" } }, "refused a version of 921600 characters", 1 },
        { "megabyte version", { { "version", std::string (1 << 20, '1') }, { "changelog", "x" } }, "refused an answer larger than 1048576 bytes", 2 },
        { "long forced version", { { "version", "1.0.6" }, { "last_forced_update_version", manyDigits.toStdString() }, { "changelog", "x" } }, "refused a last_forced_update_version of 304 characters", 1 },
        { "huge changelog", { { "version", "1.0.6" }, { "changelog", std::string (300 * 1024, 'x') } }, "refused a changelog of 307200 bytes", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Gives each case the same short starting value, so nothing stored by an earlier case can
        // affect the length checks.
        rig.settings.setProperty ("LAST_KNOWN_VERSION", "0.0.0");
        const LogTail log;
        rig.answer (c.answer);
        runCheck();
        EXPECT_EQ (log.count (c.line), 1) << log.text().substring (0, 2000);
        EXPECT_EQ (log.count ("WARN"), c.warnings);
        // Holds for every line and not just the refusal, so the long text cannot slip into the log
        // by another message.
        for (const auto& line : log.lines())
            EXPECT_LT (line.length(), 400);
        EXPECT_LE (rig.setting ("LAST_KNOWN_VERSION").length(), 32);
        EXPECT_LE (rig.setting ("LAST_FORCED_VERSION").length(), 32);
        EXPECT_TRUE (namesIn (rig.updates()).isEmpty());
        EXPECT_TRUE (rig.issues.takeAdded().empty());
    }
}

TEST_F (ZARCheckForUpdateJobTest, CleanUpKeepsOnlyTheInstallerInAnyLetterCase)
{
    const auto folder = rig.updates().getChildFile ("1.0.6");
    // Creates the version's folder as well, which the files written next need.
    folder.getChildFile ("sub").createDirectory();
    folder.getChildFile ("sub/kept.txt").replaceWithText ("x");
    folder.getChildFile ("notes.txt").replaceWithText ("x");
    folder.getChildFile (".hidden").replaceWithText ("x");
    folder.getChildFile ("Changelog.txt").replaceWithText ("old");
    folder.getChildFile ("VELOXEN V1.0.6.EXE").replaceWithText (installerBytes);
    // Belongs to another version; the clean-up must stay within the folder of the version on
    // offer.
    rig.updates().getChildFile ("1.0.5/other.txt").create();

    // The checksum matches the installer already there, so the check offers to install instead of
    // to download.
    rig.answer ({ { "version", "1.0.6" }, { "changelog", "new" }, { "download_sha256_win", sha256Of (installerBytes).toStdString() } });
    runCheck();

    // Loose files are gone, the hidden one included, but the subfolder stays with its content. The
    // changelog is there because it was written anew, as its text shows.
    EXPECT_EQ (namesIn (folder), (juce::StringArray { "Changelog.txt", "sub", "VELOXEN V1.0.6.EXE" }));
    EXPECT_EQ (folder.getChildFile ("Changelog.txt").loadFileAsString(), "new");
    EXPECT_TRUE (folder.getChildFile ("sub/kept.txt").exists());
    EXPECT_TRUE (rig.updates().getChildFile ("1.0.5/other.txt").exists());

    const auto added = rig.issues.takeAdded();
    ASSERT_EQ (added.size(), 1u);
    auto install = std::dynamic_pointer_cast<ZARIssues::InstallNewVersion> (added[0].issue);
    ASSERT_NE (install, nullptr);
    EXPECT_EQ (install->getInstaller(), folder.getChildFile ("VELOXEN V1.0.6.EXE")); // the file actually there
    EXPECT_EQ (install->getVersion(), "1.0.6");
}

TEST_F (ZARCheckForUpdateJobTest, AnInstallerCountsOnlyWhenItMatchesTheChecksum)
{
    struct Case
    {
        const char* name;
        // Kept as JSON so that a case can carry a number. Null means that the key is left out of
        // the answer altogether.
        json checksum;
        bool present;
    };
    const Case cases[] = {
        { "right", sha256Of (installerBytes).toStdString(), true },
        { "right, upper case", sha256Of (installerBytes).toUpperCase().toStdString(), true },
        { "wrong", sha256Of ("other").toStdString(), false },
        { "malformed", "abc", false },
        { "a number", 12, false },
        { "missing", nullptr, false },
    };

    for (const auto& c : cases)
    {
        // Creates the folder too, if needed. The file is written again for every case, so none
        // depends on what the check before did to it.
        getInstallerFile ("1.0.6").create();
        getInstallerFile ("1.0.6").replaceWithText (installerBytes);
        json body { { "version", "1.0.6" }, { "changelog", "x" } };
        if (! c.checksum.is_null())
            body["download_sha256_win"] = c.checksum;
        rig.answer (body);
        runCheck();

        const auto added = rig.issues.takeAdded();
        ASSERT_EQ (added.size(), 1u) << c.name;
        // Together with the next line this demands exactly one kind of issue: install when the
        // checksum matches, download otherwise.
        EXPECT_EQ (std::dynamic_pointer_cast<ZARIssues::InstallNewVersion> (added[0].issue) != nullptr, c.present) << c.name;
        EXPECT_EQ (std::dynamic_pointer_cast<ZARIssues::DownloadNewVersion> (added[0].issue) != nullptr, ! c.present) << c.name;
        // Clears the issue so that the next case has its own to add.
        rig.issues.removeIssue (added[0].issue);
    }
}

TEST_F (ZARCheckForUpdateJobTest, AnUndeletableFileRaisesTheFolderPermissionIssueAndEndsTheCheck)
{
    const auto folder = rig.updates().getChildFile ("1.0.6");
    folder.getChildFile ("locked.txt").create();
    // Deletes nothing and reports failure, which imitates a locked file without relying on the
    // permissions of the test machine.
    deleteFile = [] (const juce::File&)
    { return false; };

    rig.answer ({ { "version", "1.0.6" }, { "changelog", "x" } });
    runCheck();

    // The check stops at the failed clean-up, before the changelog, and the permission issue takes
    // the place of a download offer.
    EXPECT_FALSE (folder.getChildFile ("Changelog.txt").exists());
    const auto added = rig.issues.takeAdded();
    ASSERT_EQ (added.size(), 1u);
    auto permissions = std::dynamic_pointer_cast<ZARIssues::DiskPermissionsFailed> (added[0].issue);
    ASSERT_NE (permissions, nullptr);
    EXPECT_EQ (permissions->getPath(), folder);
    EXPECT_TRUE (added[0].show);
    EXPECT_TRUE (added[0].notify);
}

TEST_F (ZARCheckForUpdateJobTest, ADeletionReportedAsFailedButDoneIsNoProblem)
{
    rig.updates().getChildFile ("1.0.6/gone.txt").create();
    // The file does go away although the result says otherwise, so the job has to go by whether
    // the file still exists and not by the returned value alone.
    deleteFile = [] (const juce::File& file)
    {
        file.deleteFile();
        return false;
    };

    rig.answer ({ { "version", "1.0.6" }, { "changelog", "x" } });
    runCheck();

    const auto added = rig.issues.takeAdded();
    ASSERT_EQ (added.size(), 1u);
    EXPECT_NE (std::dynamic_pointer_cast<ZARIssues::DownloadNewVersion> (added[0].issue), nullptr);
}

// Built line by line so the expected file is not derived by the code under test.
struct ZARChangelogBytesCase
{
    const char* name;
    int lines;
    int lineLength;
    const char* separator;
};

class ZARChangelogBytesTest : public ZARCheckForUpdateJobTest, public ::testing::WithParamInterface<ZARChangelogBytesCase>
{
};

TEST_P (ZARChangelogBytesTest, IsWrittenByteForByteWithCrLf)
{
    const auto& c = GetParam();
    std::string sent, expected;
    for (int i = 0; i < c.lines; ++i)
    {
        // The letter moves on with each line, so lines that are lost or swapped change the bytes.
        // The two-byte character at the end puts non-ASCII text right before every break.
        const auto line = std::string ((size_t) c.lineLength, (char) ('a' + i % 26)) + "\xc3\xa9";
        // No break follows the last line, in either string, so an added final line break would
        // show. For "kilobyte" that makes 20 * 50 + 19 * 2 = 1038 expected bytes.
        sent += line + (i + 1 < c.lines ? c.separator : "");
        expected += line + (i + 1 < c.lines ? "\r\n" : "");
    }
    // A case above the cap would be refused, and the missing file would then look like a writing
    // error.
    ASSERT_LE (expected.size(), ZARChangelogWriter::maxBytes);
    rig.answer ({ { "version", "1.0.5" }, { "changelog", sent } });
    runCheck();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (rig.updates().getChildFile ("1.0.5/Changelog.txt").loadFileAsData (bytes));
    // Has to stop the test on a mismatch, because memcmp below reads expected.size() bytes from
    // both buffers.
    ASSERT_EQ (bytes.getSize(), expected.size());
    EXPECT_EQ (std::memcmp (bytes.getData(), expected.data(), expected.size()), 0);
}

// The names become part of the test names, where GoogleTest accepts letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P (Sizes, ZARChangelogBytesTest,
                          ::testing::Values (ZARChangelogBytesCase { "kilobyte", 20, 48, "\n" },
                                             ZARChangelogBytesCase { "twoHundredKilobytes", 2000, 98, "\r\n" },
                                             ZARChangelogBytesCase { "loneCarriageReturns", 500, 10, "\r" },
                                             // 64 Ki lines of 2 bytes: two bytes short of the cap once each break is CR LF
                                             ZARChangelogBytesCase { "atTheCap", 65536, 0, "\n" }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

TEST_F (ZARCheckForUpdateJobTest, ChangelogWhoseCrLfFileWouldPassTheCapIsRefused)
{
    // Within the cap as sent, twice the cap once every LF is written as CR LF.
    rig.answer ({ { "version", "1.0.5" }, { "changelog", std::string (262144, '\n') } });
    const LogTail log;
    runCheck();

    EXPECT_FALSE (rig.updates().getChildFile ("1.0.5/Changelog.txt").exists());
    // The size is taken after conversion: 262144 line feeds become 262144 * 2 = 524288 bytes, and
    // that is the figure logged.
    EXPECT_EQ (log.count ("refused a changelog of 524288 bytes"), 1);
}
