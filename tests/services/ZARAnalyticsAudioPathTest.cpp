#include "services/ZARAnalyticsFixture.h"

#include "support/AllocationCounter.h"

#include <thread>

namespace
{
using namespace ZARAnalyticsTesting;
using ZARAnalyticsAudioPath = AnalyticsFixture;

// A block length that float and double both add exactly, so totals can be compared exactly.
constexpr float blockSeconds = 1.0f / 1024.0f;
} // namespace

TEST_F (ZARAnalyticsAudioPath, ReportsFromOtherThreadsNeitherAllocateNorStartAnything)
{
    // Starts at -1 so that a count never taken cannot pass for zero allocations.
    long allocations = -1;
    std::thread audio ([&]
                       {
                           const ScopedAllocationCounter counter;
                           for (int i = 0; i < 512; ++i)
                               analytics->addAudioGeneratedTime (blockSeconds);
                           audioProcessor.parameter().beginChangeGesture();
                           audioProcessor.parameter().endChangeGesture();
                           allocations = counter.count(); });
    audio.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (funnel(), nullptr); // only the message thread starts a funnel
    EXPECT_TRUE (isSessionNew());
    EXPECT_TRUE (requests.queued.empty());

    // Folding starts the funnel and hands it what was pending: 512 blocks of 1/1024 s make 0.5 s,
    // booked as editor closed since none was opened.
    analytics->foldPendingReports();
    ASSERT_NE (funnel(), nullptr);
    EXPECT_EQ (funnel()->audioUiClosedSeconds, 0.5f);
    EXPECT_EQ (funnel()->parameterEdits, 1);
}

TEST_F (ZARAnalyticsAudioPath, TotalsAddUpWhileTheMessageThreadFoldsAndTheEditorComesAndGoes)
{
    constexpr int blocks = 20000, gestures = 3000;
    std::atomic<bool> go { false };

    std::thread audio ([&]
                       {
                           // Both threads wait for the flag, so their reports overlap with the
                           // folding loop instead of finishing before it.
                           while (! go.load())
                               std::this_thread::yield();
                           for (int i = 0; i < blocks; ++i)
                               analytics->addAudioGeneratedTime (blockSeconds); });
    std::thread host ([&]
                      {
                          while (! go.load())
                              std::this_thread::yield();
                          for (int i = 0; i < gestures; ++i)
                          {
                              audioProcessor.parameter().beginChangeGesture();
                              audioProcessor.parameter().endChangeGesture();
                          } });

    go.store (true);
    for (int round = 0; round < 200; ++round)
    {
        if (round % 2 == 0)
            openEditor();
        else
            closeEditor();
        analytics->getSessionProperties()["audio_previewing"] = round % 3 == 0;
        analytics->foldPendingReports();
    }

    audio.join();
    host.join();
    // Needed after both joins, since reports made after the loop's last fold are still pending.
    analytics->foldPendingReports();

    auto running = funnel();
    ASSERT_NE (running, nullptr);
    // How the time splits depends on thread timing, so only the sum is fixed: 20000 / 1024 =
    // 19.53125 s, which a float holds exactly.
    EXPECT_EQ (running->audioUiClosedSeconds + running->audioUiOpenSeconds + running->audioPreviewingSeconds, (float) blocks * blockSeconds);
    EXPECT_EQ (running->parameterEdits, gestures);
    EXPECT_EQ (requests.eventNames(), std::vector<std::string> { "v3_session_start" });
}
