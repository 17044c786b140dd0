/*
 * Drives the update download job from the latest-version answer to its visible results: files on
 * disk, issues, posted messages, settings and log lines. A test shapes the server's answer, runs
 * the job on its own thread through runDownload, and then reads those results from the shared rig.
 * Because the rig keeps its state between runs, tests that loop remove queued issues, and where
 * needed files and messages, before the next round. The last test puts the job on a real thread
 * pool instead, to check the in-progress state and the stop.
 */
#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARThreadPoolManager.h"
#include "services/issues/ForcedVersionDownloadNotification.h"
#include "services/issues/InstallNewVersion.h"
#include "services/issues/UpdateDownloadFailed.h"

#include "ZARUpdateRig.h"

#include "support/LogTail.h"

#include <gtest/gtest.h>

namespace
{
using json = nlohmann::json;
using Reply = ZARLoopbackHttpServer::Reply;

const juce::String downloadInstallerBytes = ZARUpdateRig::installerBytes;
constexpr auto downloadSha256Of = &ZARUpdateRig::sha256Of;

struct ZARDownloadUpdateJobTest : public ::testing::Test
{
    // Gives each test a working installer address; a test that needs another reply routes the same
    // path again.
    ZARDownloadUpdateJobTest() { rig.server.route ("/installer.exe", Reply::text (200, downloadInstallerBytes)); }

    // Builds an answer that leads to a successful download as it stands, because the checksum is
    // taken from the same bytes the server sends. Tests then spoil one field at a time. Without a
    // forcedVersion the key is left out altogether, not set to null.
    json answer (const juce::String& version = "1.0.6", const char* forcedVersion = nullptr)
    {
        json body { { "version", version.toStdString() },
                    { "download_url_win", (rig.server.getBaseAddress() + "/installer.exe").toStdString() },
                    { "download_sha256_win", downloadSha256Of (downloadInstallerBytes).toStdString() } };
        if (forcedVersion != nullptr)
            body["last_forced_update_version"] = forcedVersion;
        return body;
    }

    void runDownload()
    {
        ZARDownloadUpdateJob job (&rig);
        // The job reports jobHasFinished after a failure as well, so success has to be judged by
        // issues, messages and files.
        EXPECT_EQ (job.runJob(), juce::ThreadPoolJob::jobHasFinished);
    }

    void queueDownloadNotification()
    {
        rig.issues.addIssue (std::make_shared<ZARIssues::ForcedVersionDownloadNotification> (&rig), false, false);
        // Empties the record of added issues while the notification stays queued. Otherwise it
        // would count as one of the job's own new issues in expectFailureNotice.
        rig.issues.takeAdded();
    }

    bool hasQueued (const juce::String& title)
    {
        for (const auto& issue : rig.queued())
            if (issue->getTitle() == title)
                return true;
        return false;
    }

    // After a failed download: the failure notice is the one new issue, shown and notified.
    void expectFailureNotice (const std::string& name)
    {
        const auto added = rig.issues.takeAdded();
        // Protects the index below. In a helper, ASSERT leaves only the helper, so the calling
        // test carries on with its next step.
        ASSERT_EQ (added.size(), 1u) << name;
        EXPECT_NE (std::dynamic_pointer_cast<ZARIssues::UpdateDownloadFailed> (added[0].issue), nullptr) << name;
        EXPECT_TRUE (added[0].show && added[0].notify) << name;
        // Passes whether or not a notification was queued before the run, so the helper serves
        // both situations.
        EXPECT_FALSE (hasQueued ("Download in progress")) << name;
        EXPECT_FALSE (rig.postedIds().contains ("INSTALLER_DOWNLOAD_FINISHED")) << name;
    }

    ZARUpdateRig rig;
};
} // namespace

TEST_F (ZARDownloadUpdateJobTest, DownloadsVerifiesAndOffersTheInstaller)
{
    rig.answer (answer());
    runDownload();

    const auto installer = getInstallerFile ("1.0.6");
    EXPECT_EQ (installer.loadFileAsString(), downloadInstallerBytes);
    // The answer names no forced version, and the job stores that as 0.0.0.
    EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "0.0.0");
    const auto posted = rig.postedIds();
    // A lower bound is enough: it protects the two indexes, and later messages do not matter here.
    ASSERT_GE (posted.size(), 2);
    EXPECT_EQ (posted[0], "INSTALLER_DOWNLOAD_STARTED");
    EXPECT_EQ (posted[1], "INSTALLER_DOWNLOAD_FINISHED");

    auto install = rig.takeOnlyAdded<ZARIssues::InstallNewVersion> (true, true);
    ASSERT_NE (install, nullptr);
    EXPECT_EQ (install->getInstaller(), installer);
    EXPECT_EQ (install->getVersion(), "1.0.6");
    EXPECT_FALSE (install->isForced());
}

TEST_F (ZARDownloadUpdateJobTest, AVerifiedInstallerOnDiskIsOfferedWithoutDownloading)
{
    // The name is spelled out, with an upper-case extension, instead of taken from
    // getInstallerFile. The job has to find the file as it is and hand over that same path.
    const auto onDisk = rig.updates().getChildFile ("1.0.6/veloxen v1.0.6.EXE");
    onDisk.create();
    onDisk.replaceWithText (downloadInstallerBytes);
    rig.answer (answer());
    runDownload();

    EXPECT_EQ (rig.server.countRequests ("/installer.exe"), 0);
    const auto posted = rig.postedIds();
    EXPECT_FALSE (posted.contains ("INSTALLER_DOWNLOAD_STARTED"));
    // The finished message is posted although nothing was started, so a listener cannot count on
    // seeing the two as a pair.
    EXPECT_TRUE (posted.contains ("INSTALLER_DOWNLOAD_FINISHED"));
    auto install = rig.takeOnlyAdded<ZARIssues::InstallNewVersion> (true, true);
    ASSERT_NE (install, nullptr);
    EXPECT_EQ (install->getInstaller(), onDisk);
}

TEST_F (ZARDownloadUpdateJobTest, AnUnverifiedInstallerOnDiskIsDownloadedAgain)
{
    // create also makes the version's folder, which replaceWithText needs for writing its content.
    getInstallerFile ("1.0.6").create();
    getInstallerFile ("1.0.6").replaceWithText ("tampered");
    rig.answer (answer());
    runDownload();

    EXPECT_EQ (rig.server.countRequests ("/installer.exe"), 1);
    EXPECT_EQ (getInstallerFile ("1.0.6").loadFileAsString(), downloadInstallerBytes);
    EXPECT_NE (std::dynamic_pointer_cast<ZARIssues::InstallNewVersion> (rig.onlyQueued<ZARIssues::IssueBase>()), nullptr);
}

TEST_F (ZARDownloadUpdateJobTest, TheForcedFlagFollowsTheJobsOwnRecheck)
{
    // Raised since the check: the Install issue is forced and takes the notification's place.
    queueDownloadNotification();
    // The running version is 1.0.4, so a forced version of 1.0.5 makes the update to 1.0.6 a
    // forced one.
    rig.answer (answer ("1.0.6", "1.0.5"));
    runDownload();
    EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "1.0.5");
    auto forced = rig.onlyQueued<ZARIssues::InstallNewVersion>();
    ASSERT_NE (forced, nullptr);
    EXPECT_TRUE (forced->isForced());
    rig.issues.removeIssue (forced);
    // Both leftovers must go before the second run: a verified installer on disk would be offered
    // without a download, and the old issue would stand beside the new one.
    getInstallerFile ("1.0.6").deleteFile();

    // Dropped since the check, with a number where a text belongs: not forced.
    auto body = answer();
    // A value of the wrong type is treated like a missing one: the download goes on, and the
    // stored 1.0.5 falls back to 0.0.0.
    body["last_forced_update_version"] = 105;
    rig.answer (body);
    runDownload();
    EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "0.0.0");
    auto notForced = rig.onlyQueued<ZARIssues::InstallNewVersion>();
    ASSERT_NE (notForced, nullptr);
    EXPECT_FALSE (notForced->isForced());
}

TEST_F (ZARDownloadUpdateJobTest, OnlyAnInstallerMatchingItsChecksumIsReady)
{
    struct Case
    {
        const char* name;
        // A JSON null means that the loop removes the key from the answer; it is not sent as a
        // null value.
        json checksum;
        bool ready;
    };
    const Case cases[] = {
        { "right", downloadSha256Of (downloadInstallerBytes).toStdString(), true },
        { "wrong", downloadSha256Of ("something else").toStdString(), false },
        { "malformed", "not-a-sha", false },
        { "too short", downloadSha256Of (downloadInstallerBytes).substring (1).toStdString(), false },
        { "missing", nullptr, false },
    };

    for (const auto& c : cases)
    {
        auto body = answer();
        if (c.checksum.is_null())
            body.erase ("download_sha256_win");
        else
            body["download_sha256_win"] = c.checksum;
        rig.answer (body);
        runDownload();

        EXPECT_EQ (getInstallerFile ("1.0.6").existsAsFile(), c.ready) << c.name;
        // A ready installer has the record of its check beside it; a refused one leaves nothing.
        EXPECT_EQ (rig.updates().getChildFile ("1.0.6").findChildFiles (juce::File::findFiles, false, "*").size(), c.ready ? 2 : 0) << c.name;
        if (c.ready)
        {
            EXPECT_NE (rig.onlyQueued<ZARIssues::InstallNewVersion>(), nullptr);
            // Clears the added record for the next round. In the other branch expectFailureNotice
            // does this itself.
            rig.issues.takeAdded();
        }
        else
        {
            expectFailureNotice (c.name);
        }
        for (const auto& issue : rig.queued())
            rig.issues.removeIssue (issue);
        // The first case leaves a verified installer, which the next case must not find. The
        // messages go too, since its finished message would make expectFailureNotice fail in the
        // following round.
        rig.updates().deleteRecursively();
        rig.bus.take();
    }
}

TEST_F (ZARDownloadUpdateJobTest, EveryFailureReplacesTheDownloadNotification)
{
    struct Case
    {
        std::string name;
        Reply latest;
    };
    auto noUrl = answer();
    noUrl.erase ("download_url_win");
    auto missingInstaller = answer();
    // No route is set for this path, so the server has no installer to give.
    missingInstaller["download_url_win"] = (rig.server.getBaseAddress() + "/missing.exe").toStdString();
    auto noVersion = answer();
    // A number where the job expects a text.
    noVersion["version"] = 106;

    const std::vector<Case> cases = {
        { "re-check 503", Reply::text (503, answer().dump()) },
        { "re-check 404", Reply::text (404, "") },
        { "not JSON", Reply::text (200, "<html/>") },
        { "version not a text", Reply::text (200, noVersion.dump()) },
        { "no address", Reply::text (200, noUrl.dump()) },
        { "transfer refused twice", Reply::text (200, missingInstaller.dump()) },
        { "hostile version", Reply::text (200, answer ("../../x").dump()) },
    };

    // Runs the table with a download notification queued and again without one; the resulting
    // notice must be the same.
    for (const bool forcedRoad : { true, false })
        for (const auto& c : cases)
        {
            if (forcedRoad)
                queueDownloadNotification();
            // Routed directly, because these cases vary the status and the raw body and not just
            // the JSON.
            rig.server.route (ZARUpdateRig::latestPath, c.latest);
            runDownload();
            expectFailureNotice (c.name + (forcedRoad ? " (forced)" : ""));
            for (const auto& issue : rig.queued())
                rig.issues.removeIssue (issue);
        }

    // Two roads with a first attempt and one retry each give 2 x 2 = 4 requests.
    EXPECT_EQ (rig.server.countRequests ("/missing.exe"), 4); // one retry on each road
}

TEST_F (ZARDownloadUpdateJobTest, HostileVersionsCreateNothingAnywhere)
{
    // Everything below the test run's data folder, the maker's and the product's folders included.
    const auto dataRoot = ZARFolders::getCommonApplicationDataFolder();
    // Lists full paths recursively, so that two calls can be compared to find anything created or
    // removed. The settings file and the logs are left out because they may change during a run
    // without being the work of a hostile version.
    const auto everything = [&dataRoot]
    {
        juce::StringArray paths;
        for (const auto& file : dataRoot.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, true, "*"))
            if (file.getFileName() != "global.settings" && ! file.getFullPathName().contains ("/Logs"))
                paths.add (file.getFullPathName());
        paths.sort (false);
        return paths;
    };

    // getChildFile returns an absolute path unchanged, so a version of this form would leave the
    // updates folder without a single parent step.
    const auto absolute = rig.updates().getParentDirectory().getChildFile ("absolute");
    // A marker value: even the usual reset to 0.0.0 would show that a refused answer had reached
    // the settings.
    rig.settings.setProperty ("LAST_FORCED_VERSION", "untouched");
    // Writes to the log before the snapshot is taken, so folders made for logging are not mistaken
    // for something a version created.
    rig.log().setLevel (3).appendText ("before the hostile answers");
    const auto before = everything();

    // Covers parent steps with both kinds of slash, an absolute path, an empty text, an empty part
    // between dots, a trailing letter, a path after a valid number, and a leading space.
    for (const juce::String version : { "../../x", "../x", "../../../x", absolute.getFullPathName().toRawUTF8(), "..\\..\\x", "", "1..9", "1.0.9x", "1.0.9/../..", " 1.0.9" })
    {
        const auto named = rig.updates().getChildFile (version);
        // Remembered and not assumed to be false: the empty version, for one, names the updates
        // folder itself, which may already exist.
        const auto namedExisted = named.exists();
        // Created anew before each run, so the counts below belong to this version alone.
        const LogTail log;
        rig.answer (answer (version));
        runDownload();
        EXPECT_EQ (log.count ("WARN"), 1) << version;
        // Two wordings are possible, depending on which check turns the version down. The sum of
        // one means that exactly one of them spoke.
        EXPECT_EQ (log.count ("malformed version") + log.count ("refused a version"), 1) << version;
        EXPECT_EQ (everything(), before) << version;
        // Where the text would lead, wherever that is, inside the data folder or above it.
        EXPECT_EQ (named.exists(), namedExisted) << version;
        EXPECT_FALSE (getInstallerFile (version).exists()) << version;
        EXPECT_FALSE (ZARFolders::getChangelogFile (version).exists()) << version;
        EXPECT_EQ (rig.setting ("LAST_FORCED_VERSION"), "untouched") << version;
    }
    EXPECT_FALSE (absolute.exists());
    EXPECT_EQ (rig.server.countRequests ("/installer.exe"), 0);
}

// Only a newer version is fetched, and only over http or https; everything else ends as a failed download
// with the line that says why, and nothing on disk.
TEST_F (ZARDownloadUpdateJobTest, OnlyANewerVersionFromAWebAddressIsFetched)
{
    rig.server.route ("/to-ftp", Reply::redirect ("ftp://127.0.0.1/installer.exe"));
    const auto local = rig.updates().getParentDirectory().getChildFile ("local.exe");
    // Holds the right bytes, so the checksum would match if the file were ever read. The address
    // check has to stop it.
    local.replaceWithText (downloadInstallerBytes);

    struct Case
    {
        const char* name;
        json answer;
        const char* line;
    };
    auto fileAddress = answer();
    fileAddress["download_url_win"] = ("file://" + local.getFullPathName()).toStdString();
    auto ftpRedirect = answer();
    ftpRedirect["download_url_win"] = (rig.server.getBaseAddress() + "/to-ftp").toStdString();
    // The first two cases are the edges of the version rule with 1.0.4 running: 1.0.3 is older,
    // and an equal 1.0.4 is not newer either.
    const std::vector<Case> cases = {
        { "older version", answer ("1.0.3"), "ignored a version that is not newer than 1.0.4: 1.0.3" },
        { "the running version", answer ("1.0.4"), "ignored a version that is not newer than 1.0.4: 1.0.4" },
        { "file address", fileAddress, "refused an address that is not http or https: file" },
        { "redirect to ftp", ftpRedirect, "refused a redirect to an address that is not http or https: ftp" },
    };

    for (const auto& c : cases)
    {
        const LogTail log;
        rig.answer (c.answer);
        runDownload();
        expectFailureNotice (c.name);
        EXPECT_EQ (log.count (c.line), 1) << c.name;
        // local.exe lies beside the updates folder and not inside it, so this recursive search
        // does not pick it up.
        EXPECT_TRUE (rig.updates().findChildFiles (juce::File::findFiles, true, "*.exe").isEmpty()) << c.name;
        for (const auto& issue : rig.queued())
            rig.issues.removeIssue (issue);
    }
    EXPECT_EQ (rig.server.countRequests ("/installer.exe"), 0);
    // The first hop is plain http and is requested once. A refused redirect is not tried again,
    // unlike the missing installer, which is asked for twice.
    EXPECT_EQ (rig.server.countRequests ("/to-ftp"), 1);
}

// The download job on a real pool: counted as in progress only while a thread runs it, and stopped at
// shut-down without a word to the user.
TEST_F (ZARDownloadUpdateJobTest, InProgressOnlyWhileRunningAndAStopQueuesNothing)
{
    // The callable returns the same 4 that is passed to getThreadCount below, so the number of
    // blockers matches the pool that was really built.
    ZARThreadPoolManager pools (&rig, []
                                { return 4; });
    rig.threadPoolManager = &pools;

    // Occupy every Primary Action thread so the download can only wait in the queue.
    struct Blocker : public ZARThreadPoolJobBase
    {
        explicit Blocker (juce::WaitableEvent& e)
            : ZARThreadPoolJobBase ("Blocker")
            , release (e) {}
        JobStatus runJob() override
        {
            // Waits without a time limit, so a blocker holds its thread until the event is
            // signalled.
            release.wait (-1);
            return jobHasFinished;
        }
        juce::WaitableEvent& release;
    };
    juce::WaitableEvent release { true }; // manual reset: one signal frees every blocker
    for (int i = 0; i < ZARThreadPoolManager::getThreadCount (ZARThreadPoolType::primaryAction, 4); ++i)
        pools.addJob (std::make_shared<Blocker> (release), {}, {});

    auto body = answer();
    rig.answer (body);
    // The body has no end, so the job stays inside its transfer until it is stopped and the
    // in-progress state can be observed.
    auto endless = ZARLoopbackHttpServer::Reply::with (ZARLoopbackHttpServer::Behaviour::endlessBody, 200, "MZ");
    endless.declareLength = false;
    rig.server.route ("/installer.exe", endless);
    queueDownloadNotification();

    auto job = std::make_shared<ZARDownloadUpdateJob> (&rig);
    pools.addJob (job, {}, {});
    // The job is queued but has no thread yet, and waiting does not count as a download in
    // progress.
    EXPECT_FALSE (pools.isUpdateDownloadInProgress());

    release.signal();
    // Once the server has seen the request, the job must be running. The loop gives up after about
    // ten seconds.
    for (int i = 0; i < 10000 && rig.server.countRequests ("/installer.exe") == 0; ++i)
        juce::Thread::sleep (1);
    ASSERT_EQ (rig.server.countRequests ("/installer.exe"), 1);
    EXPECT_TRUE (pools.isUpdateDownloadInProgress());

    pools.removeAllJobs();
    EXPECT_FALSE (pools.isUpdateDownloadInProgress());
    // A stop is not a failure: no notice is added, and the download notification stays queued
    // because nothing has taken its place.
    EXPECT_TRUE (rig.issues.takeAdded().empty());
    EXPECT_TRUE (hasQueued ("Download in progress"));
    EXPECT_FALSE (getInstallerFile ("1.0.6").exists());
}
