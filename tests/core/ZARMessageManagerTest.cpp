/*
 * Tests the message bus with listeners that write each delivery to one shared journal, so the
 * order across listeners can be compared as a plain list. A post made on the message thread is
 * delivered before the call returns, while one from another thread waits until the test runs the
 * message loop. The fixture links a stub processor and the bus, and listeners are built on that
 * processor. Several tests destroy listeners or the bus between or during deliveries to pin down
 * who is still reached.
 */
#include "core/ZARMessageManager.h"
#include "support/MessageLoop.h"
#include "support/ZARStubProcessor.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Subscribes itself like every real receiver and records what reached it, in the order it came.
class RecordingListener : public ZARMessageListener
{
public:
    RecordingListener (ZARProcessorInterface& processor, juce::String nameToUse, juce::StringArray& journalToUse)
        : ZARMessageListener (&processor)
        , name (std::move (nameToUse))
        , journal (journalToUse)
    {
    }

    // Both sides record the subscription: the bus for delivery and the listener in its own list of
    // ids, which is expected to hold a repeated id once.
    void subscribe (ZARMessageManagerInterface& bus, const juce::String& id)
    {
        bus.addListener (id, this);
        addListenedMessage (id);
    }

    void messageReceived (const ZARMessage* message) override
    {
        // Recorded before the base class is called, because that call runs messageCallback. A
        // message posted from the callback therefore appears after the one that caused it.
        journal.add (name + ":" + message->id);
        // Copied, so that tests can look at the arguments after the delivery is over.
        lastMessage = *message;
        receivedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        ZARMessageListener::messageReceived (message);
    }

    const juce::String name;
    // Refers to the fixture's journal, which all listeners of a test share and which must outlive
    // them.
    juce::StringArray& journal;
    ZARMessage lastMessage;
    bool receivedOnMessageThread = false;
};

class ZARMessageManagerTest : public ::testing::Test
{
protected:
    // The members are already built here, so the processor can be given the bus before any
    // listener is created on it.
    ZARMessageManagerTest() { processor.messageManager = bus.get(); }

    std::unique_ptr<RecordingListener> makeListener (const juce::String& name, const juce::String& id)
    {
        auto listener = std::make_unique<RecordingListener> (processor, name, journal);
        listener->subscribe (*bus, id);
        return listener;
    }

    void destroyBus()
    {
        // The pointer is cleared first, so that nothing can reach the bus through the processor
        // while it is being destroyed or afterwards.
        processor.messageManager = nullptr;
        bus.reset();
    }

    // Lets the message loop run for 50 ms, which is when posts from other threads get delivered.
    static void pumpMessages() { MessageLoop::runFor (50); }

    // Declared before the bus, so it is built first and destroyed last; the bus holds its address.
    ZARStubProcessor processor;
    std::unique_ptr<ZARMessageManager> bus = std::make_unique<ZARMessageManager> (&processor);
    juce::StringArray journal;
};
} // namespace

TEST_F (ZARMessageManagerTest, DeliversOnceToATwiceSubscribedListenerBeforePostReturns)
{
    auto listener = makeListener ("a", "PRESET_LOAD_FINISHED");
    listener->subscribe (*bus, "PRESET_LOAD_FINISHED");

    bus->postMessage ("PRESET_LOAD_FINISHED", true, 2, "three", 4.5);

    EXPECT_EQ (journal, juce::StringArray { "a:PRESET_LOAD_FINISHED" });
    EXPECT_EQ (listener->lastMessage.arg1, juce::var (true));
    EXPECT_EQ (listener->lastMessage.arg2, juce::var (2));
    EXPECT_EQ (listener->lastMessage.arg3, juce::var ("three"));
    EXPECT_EQ (listener->lastMessage.arg4, juce::var (4.5));
    EXPECT_EQ (listener->getListenedMessages(), juce::Array<juce::String> { "PRESET_LOAD_FINISHED" });
}

TEST_F (ZARMessageManagerTest, DeliversInSubscriptionOrderAndMatchesIdsExactly)
{
    // The listener named "second" subscribes first on purpose, so an order by name would fail the
    // test.
    auto second = makeListener ("second", "SCALE_CHANGED");
    auto first = makeListener ("first", "SCALE_CHANGED");
    // Differs from the posted id only in case and must stay out of the journal.
    auto other = makeListener ("other", "scale_changed");

    bus->postMessage ("SCALE_CHANGED");

    EXPECT_EQ (journal, (juce::StringArray { "second:SCALE_CHANGED", "first:SCALE_CHANGED" }));
}

TEST_F (ZARMessageManagerTest, SkipsOnlyTheNamedSenderWhilePostMessageReachesThePosterToo)
{
    auto poster = makeListener ("poster", "SCALE_CHANGED");
    auto other = makeListener ("other", "SCALE_CHANGED");

    bus->postMessageIgnoringListener (poster.get(), "SCALE_CHANGED");
    EXPECT_EQ (journal, juce::StringArray { "other:SCALE_CHANGED" });

    journal.clear();
    bus->postMessage ("SCALE_CHANGED");
    EXPECT_EQ (journal, (juce::StringArray { "poster:SCALE_CHANGED", "other:SCALE_CHANGED" }));
}

TEST_F (ZARMessageManagerTest, DeliversAPostFromAHandlerNestedBeforeTheOuterDeliveryGoesOn)
{
    auto first = makeListener ("first", "OUTER");
    auto second = makeListener ("second", "OUTER");
    auto inner = makeListener ("inner", "INNER");
    // The inner post is made while the outer one still has a listener to serve, and it must be
    // complete before that listener gets its turn.
    first->messageCallback = [this] (const ZARMessage*)
    { bus->postMessage ("INNER"); };

    bus->postMessage ("OUTER");

    EXPECT_EQ (journal, (juce::StringArray { "first:OUTER", "inner:INNER", "second:OUTER" }));
}

TEST_F (ZARMessageManagerTest, SkipsAListenerDestroyedByAnEarlierHandler)
{
    auto first = makeListener ("first", "SCALE_CHANGED");
    auto doomed = makeListener ("doomed", "SCALE_CHANGED");
    auto last = makeListener ("last", "SCALE_CHANGED");
    // Destroys a listener that is still due in the running delivery; the bus must pass over it and
    // go on to the last one.
    first->messageCallback = [&doomed] (const ZARMessage*)
    { doomed.reset(); };

    bus->postMessage ("SCALE_CHANGED");

    EXPECT_EQ (doomed, nullptr);
    EXPECT_EQ (journal, (juce::StringArray { "first:SCALE_CHANGED", "last:SCALE_CHANGED" }));
}

TEST_F (ZARMessageManagerTest, SubscriptionChangesDuringADeliveryTakeEffectForTheNextMessage)
{
    auto first = makeListener ("first", "SCALE_CHANGED");
    auto leaving = makeListener ("leaving", "SCALE_CHANGED");
    std::unique_ptr<RecordingListener> latecomer;
    // The callback runs again for the second post, so the null check keeps the first latecomer
    // subscribed instead of replacing it. The listener removed here still gets the current
    // message, and the new one has to wait for the next.
    first->messageCallback = [&] (const ZARMessage*)
    {
        if (latecomer == nullptr)
            latecomer = makeListener ("latecomer", "SCALE_CHANGED");
        bus->removeListener ("SCALE_CHANGED", leaving.get());
    };

    bus->postMessage ("SCALE_CHANGED");
    EXPECT_EQ (journal, (juce::StringArray { "first:SCALE_CHANGED", "leaving:SCALE_CHANGED" }));

    journal.clear();
    bus->postMessage ("SCALE_CHANGED");
    EXPECT_EQ (journal, (juce::StringArray { "first:SCALE_CHANGED", "latecomer:SCALE_CHANGED" }));
}

TEST_F (ZARMessageManagerTest, DeliversAPostFromAnotherThreadLaterOnTheMessageThread)
{
    auto listener = makeListener ("a", "REQUEST_FINISHED");

    std::thread poster ([this]
                        { bus->postMessage ("REQUEST_FINISHED", "Ping Test"); });
    poster.join();
    // Joining proves that the post was made, yet nothing has arrived, because this thread has not
    // run its message loop since.
    EXPECT_TRUE (journal.isEmpty());

    pumpMessages();
    EXPECT_EQ (journal, juce::StringArray { "a:REQUEST_FINISHED" });
    EXPECT_TRUE (listener->receivedOnMessageThread);
    EXPECT_EQ (listener->lastMessage.arg1, juce::var ("Ping Test"));
}

TEST_F (ZARMessageManagerTest, DropsAPostFromAnotherThreadWhenTheBusIsDestroyedFirst)
{
    auto listener = makeListener ("a", "REQUEST_FINISHED");

    std::thread poster ([this]
                        { bus->postMessage ("REQUEST_FINISHED"); });
    poster.join();
    // The post is still waiting at this point; running the loop afterwards must not deliver it.
    destroyBus();

    pumpMessages();
    EXPECT_TRUE (journal.isEmpty());
}

TEST_F (ZARMessageManagerTest, APostFromAnotherThreadStillSkipsASenderDestroyedBeforeDelivery)
{
    auto sender = makeListener ("sender", "SCALE_CHANGED");
    auto other = makeListener ("other", "SCALE_CHANGED");

    // The sender is alive while the post is made and gone before it is delivered. The waiting
    // message must still reach the other listener.
    std::thread poster ([this, &sender]
                        { bus->postMessageIgnoringListener (sender.get(), "SCALE_CHANGED"); });
    poster.join();
    sender.reset();

    pumpMessages();
    EXPECT_EQ (journal, juce::StringArray { "other:SCALE_CHANGED" });
}

TEST_F (ZARMessageManagerTest, UnsubscribingAnUnknownIdAddsAnEmptyEntryWhilePostingAddsNone)
{
    RecordingListener stranger (processor, "stranger", journal);
    const auto entries = bus->getNumMessageIds();

    bus->postMessage ("NEVER_SUBSCRIBED");
    EXPECT_EQ (bus->getNumMessageIds(), entries);

    // Removing from an id without subscribers creates its table entry, so the count rises by one;
    // the post above left it unchanged.
    bus->removeListener ("NEVER_SUBSCRIBED", &stranger);
    EXPECT_EQ (bus->getNumMessageIds(), entries + 1);

    bus->postMessage ("NEVER_SUBSCRIBED");
    EXPECT_TRUE (journal.isEmpty());
}

TEST_F (ZARMessageManagerTest, KeepsDeliveryOrderWhileTheIdTableGrows)
{
    auto first = makeListener ("first", "SCALE_CHANGED");
    auto second = makeListener ("second", "SCALE_CHANGED");

    std::vector<std::unique_ptr<RecordingListener>> crowd;
    // 400 further ids make the table grow between the second and the third subscription to
    // SCALE_CHANGED. Together with that id they give the 401 expected below.
    for (int i = 0; i < 400; ++i)
        crowd.push_back (makeListener ("crowd" + juce::String (i), "ID_" + juce::String (i)));
    auto third = makeListener ("third", "SCALE_CHANGED");
    EXPECT_EQ (bus->getNumMessageIds(), 401);

    bus->postMessage ("SCALE_CHANGED");
    bus->postMessage ("ID_399");
    EXPECT_EQ (journal, (juce::StringArray { "first:SCALE_CHANGED", "second:SCALE_CHANGED", "third:SCALE_CHANGED", "crowd399:ID_399" }));
}

TEST_F (ZARMessageManagerTest, ADestroyedListenerLeavesItsIdsAndAListenerOutlivingTheBusIsSafe)
{
    auto leaving = makeListener ("leaving", "SCALE_CHANGED");
    auto staying = makeListener ("staying", "SCALE_CHANGED");
    leaving.reset();

    bus->postMessage ("SCALE_CHANGED");
    EXPECT_EQ (journal, juce::StringArray { "staying:SCALE_CHANGED" });

    // The remaining listener now outlives its bus, and its destructor must cope with a processor
    // that no longer has one.
    destroyBus();
    staying.reset(); // finds no bus and skips the unsubscription
}
