/*
 * Checks the bell button in the top bar: its red dot, its repaints, the spinner that replaces it
 * during an update download, and the events a click sends. The drawing is judged from pixels of a
 * snapshot, and the queue and bus are driven through the services. The download is a job that
 * blocks until released, and the button's timer callback is called by hand, so each change of
 * state happens at a known point.
 */
#include "ui/editor/ZARTopBarNotificationButton.h"

#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARThreadPoolManager.h"
#include "support/ZARTestIssue.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/PresetBarTestServices.h"
#include "ui/kit/ZARLoadingAnimation.h"

#include <gtest/gtest.h>

namespace
{
// A download that holds its pool thread until released, so it is running for as long as the test wants.
struct NotificationHeldDownload : ZARDownloadUpdateJob
{
    using ZARDownloadUpdateJob::ZARDownloadUpdateJob;

    // Reports that it is running, then waits without a time limit. A test must signal release, or
    // the job never finishes and keeps its thread.
    JobStatus runJob() override
    {
        started.signal();
        release.wait (-1);
        return jobHasFinished;
    }

    juce::WaitableEvent started, release;
};

class ZARTopBarNotificationButtonTest : public ::testing::Test
{
protected:
    ZARTopBarNotificationButtonTest()
    {
        services.threadPools = &pools;
        // The pixel positions in hasDot() and the spinner bounds expected below hold for this
        // size.
        button.setBounds (0, 0, 24, 24);
        button.setVisible (true);
    }

    // Runs before the members are destroyed, so jobs are cleared while the pool and the services
    // are still there.
    ~ZARTopBarNotificationButtonTest() override { pools.removeAllJobs(); }

    juce::Image snapshot() { return button.createComponentSnapshot (button.getLocalBounds()); }

    // Samples the centre of the dot and one point each to the left and below, so a dot that is too
    // large or shifted is turned down.
    static bool hasDot (const juce::Image& image)
    {
        // The 6 x 6 dot spans x 16 to 22 and y 2 to 8; nothing else on the button is red.
        return coloursClose (image.getPixelAt (19, 5), juce::Colour (0xffff4647)) && image.getPixelAt (15, 5).getAlpha() == 0
               && image.getPixelAt (19, 9).getAlpha() == 0;
    }

    PresetBarTestServices services;
    ZARThreadPoolManager pools { &services };
    ZARTopBarNotificationButton button { &services };
};
} // namespace

TEST_F (ZARTopBarNotificationButtonTest, DotShowsForAnyQueuedIssue)
{
    EXPECT_FALSE (hasDot (snapshot()));
    EXPECT_FALSE (isBlank (snapshot())) << "the bell";

    const auto quiet = std::make_shared<ZARTestIssue> ("Quiet", false, false);
    services.issues().addIssue (quiet, false, true);
    EXPECT_TRUE (hasDot (snapshot())) << "also an issue that does not ask to be shown";

    services.issues().removeIssue (quiet);
    EXPECT_FALSE (hasDot (snapshot()));
}

TEST_F (ZARTopBarNotificationButtonTest, RepaintsWhenTheQueueOrThePopUpChanges)
{
    // The button takes ownership of the counter, so the test must not delete it.
    auto* counter = new RepaintCounter();
    button.setCachedComponentImage (counter);

    for (const auto* id : { "ACTIONABLE_ISSUE_QUEUE_CHANGED", "SHOW_ACTIONABLE_ISSUE_POPUP", "HIDE_ACTIONABLE_ISSUE_POPUP" })
    {
        const auto before = counter->count;
        services.messageManager->postMessage (id);
        EXPECT_GT (counter->count, before) << id;
    }
    const auto before = counter->count;
    // A message that has nothing to do with the queue must cause no repaint.
    services.messageManager->postMessage ("SUB_PRESET_SAVED");
    EXPECT_EQ (counter->count, before);
}

TEST_F (ZARTopBarNotificationButtonTest, GivesWayToTheSpinnerWhileAnUpdateDownloads)
{
    // A queued issue would normally give a dot, so the missing dot below is due to the download,
    // and its return at the end shows that the button has recovered.
    services.issues().addIssue (std::make_shared<ZARTestIssue> ("Queued"), true, true);
    auto download = std::make_shared<NotificationHeldDownload> (&services);
    pools.addJob (download, {}, {});
    ASSERT_TRUE (download->started.wait (5000));

    auto& spinner = button.getLoadingAnimation();
    EXPECT_FALSE (spinner.isVisible());
    // Even with the job running, the spinner appears only once the timer callback has looked at
    // the pool.
    button.timerCallback();
    EXPECT_TRUE (button.isAnimating());
    EXPECT_TRUE (spinner.isVisible());
    EXPECT_TRUE (spinner.isVBlankCallbackEnabled());
    // Centred in the 24 wide button: (24 - 14) / 2 = 5 on each side.
    EXPECT_EQ (spinner.getBounds(), juce::Rectangle<int> (5, 5, 14, 14));
    EXPECT_TRUE (isBlank (paintToImage (button))) << "no bell";
    EXPECT_FALSE (hasDot (snapshot()));
    // Both start as true, so the check passes only if the call sets them to false.
    bool clicksOnSpinner = true, clicksOnItsChildren = true;
    spinner.getInterceptsMouseClicks (clicksOnSpinner, clicksOnItsChildren);
    EXPECT_FALSE (clicksOnSpinner || clicksOnItsChildren);

    download->release.signal();
    // The job ends on its own thread some time after the signal, so this polls up to 5000 times, a
    // millisecond apart, before the timer callback looks again.
    for (int i = 0; i < 5000 && pools.isUpdateDownloadInProgress(); ++i)
        juce::Thread::sleep (1);
    button.timerCallback();
    EXPECT_FALSE (button.isAnimating());
    EXPECT_FALSE (spinner.isVisible());
    EXPECT_FALSE (spinner.isVBlankCallbackEnabled());
    EXPECT_TRUE (hasDot (snapshot()));
}

TEST_F (ZARTopBarNotificationButtonTest, ClickClosesTheMatrixThenShowsThePopUp)
{
    button.mouseDown (pressOn (button));
    // The matrix has to be closed before the pop-up is asked for, and the click may send nothing
    // else.
    EXPECT_EQ (services.log.events, (std::vector<std::string> { "CLOSE_MOD_MATRIX", "SHOW_ACTIONABLE_ISSUE_POPUP" }));
}
