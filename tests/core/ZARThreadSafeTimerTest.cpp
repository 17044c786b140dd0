/*
 * Checks that a timer ticks, can be stopped from another thread and can be deleted there while a
 * tick is running. CountingTimer counts the ticks and lends each one a hook. MessageLoop::runFor
 * pumps the messages that deliver them.
 */
#include "core/ZARThreadSafeTimer.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
struct CountingTimer : ZARThreadSafeTimer
{
    // Stops here and not in a base destructor, because by then onCallback and this class's
    // override would be gone while a tick might still use them.
    ~CountingTimer() override { stopTimerAndWait(); }
    void timerCallback() override
    {
        ++calls;
        if (onCallback)
            onCallback();
    }
    std::atomic<int> calls { 0 };
    std::function<void()> onCallback;
};
} // namespace

TEST (ZARThreadSafeTimer, TicksOnTheMessageThreadAndNotAfterStopFromAnotherThread)
{
    CountingTimer timer;
    timer.startTimer (5);
    EXPECT_TRUE (timer.isTimerRunning());
    MessageLoop::runFor (100);
    EXPECT_GT (timer.calls.load(), 0);

    std::thread ([&timer]
                 { timer.stopTimer(); })
        .join();
    EXPECT_FALSE (timer.isTimerRunning());
    const auto stoppedAt = timer.calls.load();
    MessageLoop::runFor (60);
    EXPECT_EQ (timer.calls.load(), stoppedAt);
}

// A host may delete an instance on a worker thread while the message thread is inside its tick: the
// deletion waits for the tick to return, and the framework timer goes later on the message thread.
TEST (ZARThreadSafeTimer, DeletingOnAnotherThreadWaitsForTheTickInFlight)
{
    auto* timer = new CountingTimer();
    std::atomic<bool> tickReturned { false }, deleted { false }, deletedBeforeTickReturned { false };
    std::thread deleter;

    timer->onCallback = [&]
    {
        // Later ticks leave here: assigning to a joinable std::thread would end the program.
        if (deleter.joinable())
            return;
        deleter = std::thread ([&]
                               {
                                   delete timer;
                                   deletedBeforeTickReturned = ! tickReturned.load();
                                   deleted = true; });
        // Holds the tick open long enough for the deleter to reach its wait; a deletion that
        // didn't wait would finish first and set the flag.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        tickReturned = true;
    };
    timer->startTimer (1);

    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (! deleted.load() && juce::Time::getMillisecondCounter() < deadline)
        MessageLoop::runFor (5);
    deleter.join();
    MessageLoop::runFor (20);

    EXPECT_TRUE (deleted.load());
    EXPECT_FALSE (deletedBeforeTickReturned.load());
}
