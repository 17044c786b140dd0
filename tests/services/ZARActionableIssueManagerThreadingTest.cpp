#include "core/ZARMessageListener.h"
#include "core/ZARMessageManager.h"
#include "services/ZARActionableIssueManager.h"

#include "support/ZARRecordingMessageBus.h"
#include "support/ZARStubProcessor.h"
#include "support/ZARTestIssue.h"

#include <gtest/gtest.h>

#include <thread>

TEST (ZARIssueQueueThreads, PoolThreadsAddWhileTheMessageThreadRemovesAndPages)
{
    ZARRecordingMessageBus bus;
    ZARStubProcessor processor;
    processor.messageManager = &bus;
    ZARActionableIssueManager manager (&processor);

    constexpr int adders = 4, issuesPerAdder = 150;
    std::atomic<int> finishedAdders { 0 };
    juce::ThreadPool pool (adders);
    for (int a = 0; a < adders; ++a)
        pool.addJob ([&manager, &finishedAdders, a]
                     {
                         for (int i = 0; i < issuesPerAdder; ++i)
                             manager.addIssue (std::make_shared<ZARTestIssue> (juce::String (a) + "-" + juce::String (i), i % 5 == 0), i % 2 == 0, true);
                         ++finishedAdders; });

    int removed = 0, step = 0;
    const auto removeCurrent = [&]
    {
        if (auto current = manager.getCurrentIssue())
        {
            manager.removeIssue (current);
            EXPECT_FALSE (manager.containsIssue (current));
            ++removed;
        }
    };

    while (finishedAdders.load() < adders)
    {
        manager.showAdjacentIssue (step % 2 == 0);
        if (++step % 3 == 0)
            removeCurrent();

        const auto count = manager.getNumIssues();
        const auto position = manager.getCurrentIssuePosition();
        EXPECT_GE (position, 0);
        EXPECT_LE (position, juce::jmax (count, manager.getNumIssues()));
    }

    ASSERT_TRUE (pool.removeAllJobs (true, 10000));
    while (manager.hasIssues())
        removeCurrent();

    EXPECT_EQ (removed, adders * issuesPerAdder);
    EXPECT_EQ (manager.getCurrentIssuePosition(), 0);
}

// A listener of the bus runs inside the bus's delivery, and the issue pop-up reads the queue from there.
// An issue added meanwhile on a pool thread must not hold the queue while it waits for the bus.
TEST (ZARIssueQueueThreads, APoolThreadAddingDuringADeliveryLeavesTheQueueReadable)
{
    ZARStubProcessor processor;
    ZARMessageManager bus (&processor);
    processor.messageManager = &bus;
    ZARActionableIssueManager manager (&processor);

    auto issue = std::make_shared<ZARTestIssue> ("raised on a pool thread");
    std::thread adder, reader;
    juce::WaitableEvent seen;
    std::atomic<bool> found { false };
    bool readInTime = false;

    ZARMessageListener popUp (&processor);
    popUp.messageCallback = [&] (const ZARMessage*)
    {
        adder = std::thread ([&]
                             { manager.addIssue (issue, true, true); });
        reader = std::thread ([&]
                              {
                                  // Generous bound: a queue held by a thread waiting for the bus never frees.
                                  for (int i = 0; i < 10000 && ! found; ++i)
                                      if (! (found = manager.containsIssue (issue)))
                                          juce::Thread::sleep (1);
                                  seen.signal(); });
        // Reading here instead would hang this thread for good when the fault is back.
        readInTime = seen.wait (15000);
    };
    bus.addListener ("PROBE", &popUp);
    popUp.addListenedMessage ("PROBE");

    bus.postMessage ("PROBE");
    adder.join();
    reader.join();
    EXPECT_TRUE (readInTime);
    EXPECT_TRUE (found);
}
