/*
 * Checks the issues of the update flow: their texts, buttons, icons and flags, and what pressing a
 * button does to the settings, the issue queue, the job pool and the message bus. The fixture
 * joins a rig that has real settings and a real queue with a pool that stores jobs without running
 * them, so a press on Download can be examined with no download taking place. Tests press a button
 * by its label and then read the recorded effects. Reading the added issues also empties their
 * record, so a later look covers only what came after.
 */
#include "constants/ZARBinaryAssets.h"
#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARThreadPoolManagerInterface.h"
#include "services/issues/DownloadNewVersion.h"
#include "services/issues/ForcedVersionDownloadNotification.h"
#include "services/issues/ForcedVersionInstallerPopup.h"
#include "services/issues/InstallNewVersion.h"
#include "services/issues/InstallNewVersionConfirm.h"
#include "services/issues/UpdateDownloadFailed.h"

#include "ZARUpdateRig.h"

#include "support/ZARScopedRevealHook.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Keeps the jobs it is handed instead of running them.
class ZARHoldingPoolManager : public ZARThreadPoolManagerInterface
{
public:
    // The shared pointer keeps the job alive after the press has returned, so a test can still ask
    // for its type, name and pool.
    void addJob (std::shared_ptr<ZARThreadPoolJobBase> job, const juce::String& start, const juce::String& finish) override
    {
        jobs.push_back ({ job, start, finish });
    }
    void removeAllJobs() override {}
    // Answers false even for a job held in the list, so code that asks is told that nothing is
    // under way.
    bool isJobRunning (const std::shared_ptr<ZARThreadPoolJobBase>&) override { return false; }
    void removeJobs (ZARThreadPoolType, const std::vector<std::shared_ptr<ZARThreadPoolJobBase>>&, int) override {}

    struct Added
    {
        std::shared_ptr<ZARThreadPoolJobBase> job;
        juce::String start, finish;
    };
    std::vector<Added> jobs;
};

juce::StringArray updateLabels (ZARIssues::IssueBase& issue)
{
    juce::StringArray result;
    for (const auto& button : issue.getButtonDescriptions())
        result.add (button.label);
    return result;
}

// Passes on the result of the button's action, which the tests compare: Ignore gives false, while
// Download, Install, Continue and Cancel give true. An unknown label also returns false, but the
// recorded failure keeps a test that expects false from passing by accident.
bool pressUpdate (ZARIssues::IssueBase& issue, const juce::String& label)
{
    for (const auto& button : issue.getButtonDescriptions())
        if (button.label == label)
            return button.action();
    ADD_FAILURE() << "no button " << label;
    return false;
}

// Compares where the data lies and how long it is, not the bytes, so an issue has to hand out the
// embedded asset itself.
bool sameUpdateIcon (ZARIssues::IssueIcon icon, ZARBinaryAsset asset)
{
    return icon.svgData == asset.data && icon.numBytes == asset.size;
}

struct ZARUpdateIssuesTest : public ::testing::Test
{
    // The body runs after both members are built, so the rig receives the address of a finished
    // pool and the issues reach it through the rig.
    ZARUpdateIssuesTest() { rig.threadPoolManager = &pools; }

    ZARUpdateRig rig;
    ZARHoldingPoolManager pools;
    // This is a path and no more. The tests compare it and pass it on, but never create the file.
    const juce::File installer = getInstallerFile ("1.0.6");
};
} // namespace

TEST_F (ZARUpdateIssuesTest, TextsButtonsAndFlags)
{
    struct Case
    {
        std::shared_ptr<ZARIssues::IssueBase> issue;
        const char *title, *description, *prompt;
        juce::StringArray buttons;
        bool blocking, updateIssue;
        ZARBinaryAsset icon;
    };
    auto* p = &rig;
    // The table below keeps raw pointers into this string, so it has to outlive the cases and stay
    // unmodified.
    const juce::String ask = "What would you like to do?";
    // The final bool of a constructor call selects the forced form. A forced download or install
    // offer loses Ignore and becomes blocking; a forced confirmation loses Cancel but stays
    // non-blocking; a forced installer pop-up has no button left. The forced download title names
    // the running version 1.0.4, not the offered 1.0.6.
    const Case cases[] = {
        { std::make_shared<ZARIssues::DownloadNewVersion> (p, "1.0.6", false), "New update available", "Version 1.0.6 is ready to download.", ask.toRawUTF8(), { "Ignore", "Download" }, false, true, ZARBinaryAssets::updateAvailable() },
        { std::make_shared<ZARIssues::DownloadNewVersion> (p, "1.0.6", true), "Version 1.0.4 is unsupported.", "Please download and install the new version.", ask.toRawUTF8(), { "Download" }, true, true, ZARBinaryAssets::updateRequired() },
        { std::make_shared<ZARIssues::InstallNewVersion> (p, installer, "1.0.6", false), "New update available", "Version 1.0.6 is ready to install.", ask.toRawUTF8(), { "Ignore", "Install" }, false, true, ZARBinaryAssets::updateAvailable() },
        { std::make_shared<ZARIssues::InstallNewVersion> (p, installer, "1.0.6", true), "Update required", "Please install the new version.", ask.toRawUTF8(), { "Install" }, true, true, ZARBinaryAssets::updateRequired() },
        { std::make_shared<ZARIssues::InstallNewVersionConfirm> (p, installer, "1.0.6", false), "DAW restart required", "Please quit your DAW once installation begins.", ask.toRawUTF8(), { "Cancel", "Continue" }, false, false, ZARBinaryAssets::issueWarning() },
        { std::make_shared<ZARIssues::InstallNewVersionConfirm> (p, installer, "1.0.6", true), "DAW restart required", "Please quit your DAW once installation begins.", ask.toRawUTF8(), { "Continue" }, false, false, ZARBinaryAssets::issueWarning() },
        { std::make_shared<ZARIssues::ForcedVersionDownloadNotification> (p), "Download in progress", "Please wait", "", {}, true, false, ZARBinaryAssets::issueDownload() },
        { std::make_shared<ZARIssues::ForcedVersionInstallerPopup> (p, false), "Update in progress", "Continue with installation after quitting your DAW.", "Please quit your DAW now.", { "Dismiss" }, true, false, ZARBinaryAssets::issueBell() },
        { std::make_shared<ZARIssues::ForcedVersionInstallerPopup> (p, true), "Update in progress", "Continue with installation after quitting your DAW.", "Please quit your DAW now.", {}, true, false, ZARBinaryAssets::issueWarning() },
        { std::make_shared<ZARIssues::UpdateDownloadFailed> (p), "Update download failed", "The new version could not be downloaded. Please try again later.", "", { "Dismiss" }, true, false, ZARBinaryAssets::issueBell() },
    };

    for (const auto& c : cases)
    {
        auto& issue = *c.issue;
        EXPECT_EQ (issue.getTitle(), c.title);
        EXPECT_EQ (issue.getDescription(), c.description) << c.title;
        EXPECT_EQ (issue.getPrompt(), c.prompt) << c.title;
        // The identifier is the title with the description put straight after it, without a
        // separator. The forced and unforced confirmations have the same texts, so they share one
        // identifier.
        EXPECT_EQ (issue.getIdentifier(), (juce::String (c.title) + c.description).toStdString());
        EXPECT_EQ (updateLabels (issue), c.buttons) << c.title << " / " << c.description;
        EXPECT_EQ (issue.isBlocking(), c.blocking) << c.title;
        EXPECT_EQ (issue.isUpdateIssue(), c.updateIssue) << c.title;
        EXPECT_TRUE (sameUpdateIcon (issue.getIcon(), c.icon)) << c.title << " / " << c.description;
    }
}

TEST_F (ZARUpdateIssuesTest, UpdateGlyphsAreWhiteSvgsOfTheirSizes)
{
    const std::pair<ZARBinaryAsset, const char*> glyphs[] = {
        { ZARBinaryAssets::updateAvailable(), "width=\"38\" height=\"45\"" },
        { ZARBinaryAssets::updateRequired(), "width=\"48\" height=\"45\"" },
        { ZARBinaryAssets::issueDownload(), "width=\"330\" height=\"70\"" },
    };
    for (const auto& [asset, size] : glyphs)
    {
        // The text is built from the stated number of bytes, so the asset needs no terminating
        // zero.
        const auto text = juce::String::fromUTF8 (asset.data, (int) asset.size);
        EXPECT_TRUE (text.contains (size)) << text;
        EXPECT_TRUE (text.contains ("fill=\"#ffffff\"")) << text;
        // The first and last positions differ as soon as the tag occurs twice.
        EXPECT_EQ (text.indexOf ("<path"), text.lastIndexOf ("<path")) << "one path only";
        auto xml = juce::parseXML (text);
        // Has to stop the test on null, because the next line dereferences the parsed document.
        ASSERT_NE (xml, nullptr);
        EXPECT_NE (juce::Drawable::createFromSVG (*xml), nullptr);
    }
}

TEST_F (ZARUpdateIssuesTest, UpdateIssuesAreOfferedWhileTheIgnoredVersionIsLowerThanTheKnownOne)
{
    // Both issues are built while no version is known. The test keeps these two objects
    // throughout, so shouldShow has to read the settings afresh on every call and not keep an
    // answer from construction.
    ZARIssues::DownloadNewVersion download (&rig, "1.0.6", false);
    ZARIssues::InstallNewVersion install (&rig, installer, "1.0.6", false);

    EXPECT_FALSE (download.shouldShow()); // both "0.0.0" on a fresh machine
    // Known is now 1.0.6 and ignored still 0.0.0, so the ignored version is the lower one and both
    // offers open.
    rig.settings.setProperty ("LAST_KNOWN_VERSION", "1.0.6");
    EXPECT_TRUE (download.shouldShow());
    EXPECT_TRUE (install.shouldShow());

    // Ignore copies the known version into the ignored one. With both at 1.0.6 neither is lower,
    // so the install offer goes quiet too although its own button was not pressed.
    EXPECT_FALSE (pressUpdate (download, "Ignore"));
    EXPECT_EQ (rig.setting ("LAST_IGNORED_VERSION"), "1.0.6");
    EXPECT_EQ (rig.postedIds(), juce::StringArray { "HIDE_ACTIONABLE_ISSUE_POPUP" });
    EXPECT_FALSE (download.shouldShow());
    EXPECT_FALSE (install.shouldShow());

    // A newer known version opens the offer again, since 1.0.6 is lower than 1.0.7. Ignoring it
    // then stores 1.0.7, the known version, and not the 1.0.6 the issue was built with.
    rig.settings.setProperty ("LAST_KNOWN_VERSION", "1.0.7");
    EXPECT_TRUE (install.shouldShow());
    EXPECT_FALSE (pressUpdate (install, "Ignore"));
    EXPECT_EQ (rig.setting ("LAST_IGNORED_VERSION"), "1.0.7");
}

TEST_F (ZARUpdateIssuesTest, DownloadResetsTheIgnoredVersionAndStartsOneJob)
{
    for (const bool forced : { false, true })
    {
        // The pool lives through both rounds, so the job of the unforced round has to go before
        // the next one is counted.
        pools.jobs.clear();
        // Starts from a value other than 0.0.0, or the reset would not show.
        rig.settings.setProperty ("LAST_IGNORED_VERSION", "1.0.5");
        ZARIssues::DownloadNewVersion download (&rig, "1.0.6", forced);

        EXPECT_TRUE (pressUpdate (download, "Download"));
        EXPECT_EQ (rig.setting ("LAST_IGNORED_VERSION"), "0.0.0");
        ASSERT_EQ (pools.jobs.size(), 1u);
        EXPECT_NE (std::dynamic_pointer_cast<ZARDownloadUpdateJob> (pools.jobs[0].job), nullptr);
        EXPECT_EQ (pools.jobs[0].job->getJobName(), "Update Job");
        EXPECT_EQ (pools.jobs[0].job->getPoolType(), ZARThreadPoolType::primaryAction);
        EXPECT_TRUE (pools.jobs[0].start.isEmpty() && pools.jobs[0].finish.isEmpty());

        // Taking the record also empties it for the next round. The forced form queues a
        // notification with both flags false; the unforced form queues nothing.
        const auto added = rig.issues.takeAdded();
        if (forced)
        {
            ASSERT_EQ (added.size(), 1u);
            EXPECT_NE (std::dynamic_pointer_cast<ZARIssues::ForcedVersionDownloadNotification> (added[0].issue), nullptr);
            EXPECT_FALSE (added[0].show);
            EXPECT_FALSE (added[0].notify);
        }
        else
        {
            EXPECT_TRUE (added.empty());
        }
    }
}

TEST_F (ZARUpdateIssuesTest, InstallQueuesTheConfirmationWithTheSameInstaller)
{
    for (const bool forced : { false, true })
    {
        rig.settings.setProperty ("LAST_IGNORED_VERSION", "1.0.5");
        ZARIssues::InstallNewVersion install (&rig, installer, "1.0.6", forced);
        // Drops whatever has been recorded up to here, so takeOnlyAdded sees just what the press
        // adds.
        rig.issues.takeAdded();

        EXPECT_TRUE (pressUpdate (install, "Install"));
        EXPECT_EQ (rig.setting ("LAST_IGNORED_VERSION"), "0.0.0");
        auto confirm = rig.takeOnlyAdded<ZARIssues::InstallNewVersionConfirm> (false, false);
        ASSERT_NE (confirm, nullptr);
        EXPECT_EQ (confirm->getInstaller(), installer);
        EXPECT_EQ (confirm->getVersion(), "1.0.6");
        EXPECT_EQ (confirm->isForced(), forced);
        // The queue is shared by both rounds, so the confirmation is taken out before the next one
        // is made.
        rig.issues.removeIssue (confirm);
    }
}

TEST_F (ZARUpdateIssuesTest, ContinueRevealsTheInstallerAndLeavesThePopUp)
{
    for (const bool forced : { false, true })
    {
        // A new hook for each round starts with an empty list, so the single reveal counted below
        // belongs to this press.
        ZARScopedRevealHook reveals;
        ZARIssues::InstallNewVersionConfirm confirm (&rig, installer, "1.0.6", forced);

        EXPECT_TRUE (pressUpdate (confirm, "Continue"));
        ASSERT_EQ (reveals.revealed.size(), 1u);
        EXPECT_EQ (reveals.revealed[0], installer);

        auto popUp = rig.takeOnlyAdded<ZARIssues::ForcedVersionInstallerPopup> (false, false);
        ASSERT_NE (popUp, nullptr);
        EXPECT_EQ (popUp->isForced(), forced);
        // The pop-up stays open to show the issue just queued, so Continue must not post the
        // message that Cancel posts.
        EXPECT_FALSE (rig.postedIds().contains ("HIDE_ACTIONABLE_ISSUE_POPUP"));
        rig.issues.removeIssue (popUp);
    }
}

TEST_F (ZARUpdateIssuesTest, CancelQueuesAFreshInstallIssueAndHidesThePopUp)
{
    ZARScopedRevealHook reveals;
    // Only the unforced form is tried, because a forced confirmation has no Cancel button.
    ZARIssues::InstallNewVersionConfirm confirm (&rig, installer, "1.0.6", false);

    EXPECT_TRUE (pressUpdate (confirm, "Cancel"));
    EXPECT_TRUE (reveals.revealed.empty());
    EXPECT_EQ (rig.postedIds().contains ("HIDE_ACTIONABLE_ISSUE_POPUP"), true);

    // Cancelling leads back one step: a newly built offer carries the same installer and version,
    // so the user can still install later.
    auto install = rig.takeOnlyAdded<ZARIssues::InstallNewVersion> (false, false);
    ASSERT_NE (install, nullptr);
    EXPECT_EQ (install->getInstaller(), installer);
    EXPECT_EQ (install->getVersion(), "1.0.6");
    EXPECT_FALSE (install->isForced());
}

TEST_F (ZARUpdateIssuesTest, AForcedInstallIssueTakesTheDownloadNotificationsOut)
{
    // A bystander of another class, there to show that the clean-up takes out download
    // notifications and leaves other issues alone.
    auto other = std::make_shared<ZARIssues::UpdateDownloadFailed> (&rig);
    rig.issues.addIssue (std::make_shared<ZARIssues::ForcedVersionDownloadNotification> (&rig), false, false);
    rig.issues.addIssue (other, false, false);

    ZARIssues::InstallNewVersion notForced (&rig, installer, "1.0.6", false);
    EXPECT_EQ (rig.issues.getNumIssues(), 2);

    // The removal happens in the constructor, so building a forced install issue changes the queue
    // before the issue itself is added. The count drops from 2 to 1, whereas the unforced one
    // above left it at 2.
    ZARIssues::InstallNewVersion forced (&rig, installer, "1.0.6", true);
    ASSERT_EQ (rig.issues.getNumIssues(), 1);
    EXPECT_EQ (rig.issues.getIssues().front(), other);
}
