/*
 * Pins down how the listener list delivers calls: in order, once per listener, and on the message
 * thread. Tests go through raise, which hands the list a call to changed, and each Recorder
 * appends its name and the value to one shared log, so a single string array shows who heard what
 * and in which order. Recorder actions change or destroy the list in the middle of a delivery.
 * Calls from a worker thread are posted, so those tests join the worker first and then run the
 * posted messages.
 */
#include "parameters/ZARSafeListenerList.h"
#include "support/LogTail.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace
{
// Compared with the log output through LogTail, so it has to match the list's own wording.
const juce::String deletionLine { "[ERROR] ZARSafeListenerList reports an attempted list call after deletion." };

struct Observer
{
    virtual ~Observer() = default;
    virtual void changed (int value) = 0;
};

using List = ZARSafeListenerList<Observer>;

// Records every call in one shared log ("A1" = A heard 1) and runs an optional action on each call.
struct Recorder : Observer
{
    Recorder (juce::String recorderName, juce::StringArray& callLog)
        : name (std::move (recorderName))
        , log (callLog) {}

    void changed (int value) override
    {
        // Logged before the action runs, so the entry is there even if the action removes this
        // recorder or destroys the list.
        log.add (name + juce::String (value));
        if (action)
            action();
    }

    juce::String name;
    juce::StringArray& log;
    std::function<void()> action;
};

void raise (List& list, int value, Observer* exclude = nullptr, bool alwaysAsync = false)
{
    // The value is captured by copy because a posted delivery runs after raise has returned.
    list.callExcludingOnMessageThread (
        exclude, [value] (Observer& o)
        { o.changed (value); },
        alwaysAsync);
}

struct SafeListenerListTest : ::testing::Test
{
    juce::StringArray log;
    // Declared after the log they refer to and before the list that points at them, so destruction
    // runs in the safe order: list, recorders, log.
    Recorder a { "A", log }, b { "B", log }, c { "C", log };
    std::unique_ptr<List> list = std::make_unique<List>();

    void addAll()
    {
        list->add (&a);
        list->add (&b);
        list->add (&c);
    }
};
} // namespace

TEST_F (SafeListenerListTest, DeliversInOrderOfAddingBeforeReturningOnTheMessageThread)
{
    addAll();
    list->add (&b); // already present: not added twice
    raise (*list, 1);
    EXPECT_EQ (log, juce::StringArray ({ "A1", "B1", "C1" }));
}

TEST_F (SafeListenerListTest, SkipsTheExcludedListener)
{
    addAll();
    raise (*list, 1, &b);
    EXPECT_EQ (log, juce::StringArray ({ "A1", "C1" }));
}

TEST_F (SafeListenerListTest, ListenerRemovingItselfDuringDeliveryLeavesTheRestCalledOnce)
{
    addAll();
    a.action = [this]
    { list->remove (&a); };
    raise (*list, 1);
    raise (*list, 2);
    EXPECT_EQ (log, juce::StringArray ({ "A1", "B1", "C1", "B2", "C2" }));
}

TEST_F (SafeListenerListTest, ListenerRemovedByAnEarlierOneIsNotCalled)
{
    addAll();
    // C is still registered when the delivery starts, so this shows that removal takes effect on a
    // delivery already under way.
    a.action = [this]
    { list->remove (&c); };
    raise (*list, 1);
    EXPECT_EQ (log, juce::StringArray ({ "A1", "B1" }));
}

TEST_F (SafeListenerListTest, ListenerAddedDuringDeliveryHearsOnlyTheNextOne)
{
    Recorder d { "D", log };
    addAll();
    a.action = [this, &d]
    { list->add (&d); };
    raise (*list, 1);
    a.action = nullptr;
    raise (*list, 2);
    EXPECT_EQ (log, juce::StringArray ({ "A1", "B1", "C1", "A2", "B2", "C2", "D2" }));
}

TEST_F (SafeListenerListTest, NestedDeliveryWithRemovalKeepsBothDeliveriesConsistent)
{
    addAll();
    a.action = [this]
    {
        // Cleared first, otherwise the nested raise would enter this action again without end.
        a.action = nullptr;
        raise (*list, 2); // A2 B2 C2, during which B goes
        list->remove (&b);
    };
    raise (*list, 1);
    // The outer delivery logs A1, the nested one runs completely as A2 B2 C2, then B is removed,
    // so the outer one resumes with C1 and B1 is missing.
    EXPECT_EQ (log, juce::StringArray ({ "A1", "A2", "B2", "C2", "C1" }));
}

TEST_F (SafeListenerListTest, NotificationFromAWorkerThreadIsDeliveredOnceOnTheMessageThread)
{
    addAll();
    // Starts true and is and-ed on each call, so one call on a wrong thread leaves it false; B7 in
    // the log proves that the check ran.
    std::atomic<bool> onMessageThread { true };
    b.action = [&]
    { onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread(); };

    std::thread worker ([this]
                        { raise (*list, 7, &c); });
    worker.join();
    // The worker has finished and nothing was heard, so the call was posted and not made on the
    // worker.
    EXPECT_TRUE (log.isEmpty());

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (log, juce::StringArray ({ "A7", "B7" }));
    EXPECT_TRUE (onMessageThread);
}

TEST_F (SafeListenerListTest, AlwaysAsyncOnTheMessageThreadDeliversLater)
{
    addAll();
    raise (*list, 3, nullptr, true);
    EXPECT_TRUE (log.isEmpty());
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (log, juce::StringArray ({ "A3", "B3", "C3" }));
}

TEST_F (SafeListenerListTest, OwnerGoneBeforeAPostedDeliveryCallsNobodyAndLogsOneError)
{
    addAll();
    const LogTail tail;

    std::thread worker ([this]
                        { raise (*list, 1); });
    worker.join();
    // Destroys the list while its delivery is still queued; the message must then notice that by
    // itself.
    list.reset();

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_TRUE (log.isEmpty());
    // One line for the whole delivery, not one for each of the three recorders.
    EXPECT_EQ (tail.count (deletionLine), 1);
}

TEST_F (SafeListenerListTest, ListenerDestroyingTheOwnerStopsTheDeliveryWithoutAnError)
{
    addAll();
    const LogTail tail;
    // The list is destroyed from inside its own loop, which must not touch it again after A
    // returns.
    a.action = [this]
    { list.reset(); };
    raise (*list, 1);
    EXPECT_EQ (log, juce::StringArray ({ "A1" }));
    EXPECT_EQ (tail.count (deletionLine), 0);
}

TEST_F (SafeListenerListTest, WithoutAnyListenerNothingHappensOnAnyThread)
{
    const LogTail tail;
    raise (*list, 1);
    std::thread worker ([this]
                        { raise (*list, 2); });
    worker.join();
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    // Raising on an empty list must not create its storage, from either thread.
    EXPECT_FALSE (list->hasStorage());
    EXPECT_EQ (tail.count (deletionLine), 0);
}
