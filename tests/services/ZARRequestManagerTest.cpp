/*
 * Checks the queue side of the request manager: which additions start a job, when the start of
 * networking is announced, and how the tick retires finished requests. The tests add requests
 * through the shared fixture, wait for the pools, run the tick by hand and compare the recorded
 * messages and tick switches. Steps that show up nowhere else are counted as log lines.
 */
#include "support/LogTail.h"

#include "services/ZARRequestManagerFixture.h"

namespace
{
using namespace ZARRequestManagerTesting;
using ZARRequestManagerTest = RequestManagerFixture;

struct StartCase
{
    const char* kinds; // added in this order: 'p' ping, 'e' event, 'd' download
    int startedMessages;
};

class ZARRequestManagerStart : public RequestManagerFixture,
                               public ::testing::WithParamInterface<StartCase>
{
};

void PrintTo (const StartCase& c, std::ostream* os) { *os << '"' << c.kinds << '"'; }
} // namespace

// Identity decides what counts as a repeat, not equal settings. Three additions therefore give two
// hits on the health route: the second addition of ping hands the same pointer back without
// starting it, while twin runs.
TEST_F (ZARRequestManagerTest, TheSameObjectStartsOnceWhileEqualRequestsBothRun)
{
    // The lowest level lets the debug and trace lines through that are counted below.
    processor.logger.setLogLevel (0);
    const LogTail tail;
    auto ping = make ('p');
    auto twin = make ('p'); // equal settings, its own id

    EXPECT_EQ (requests.addRequest (ping), ping);
    EXPECT_EQ (requests.addRequest (ping), ping);
    EXPECT_EQ (requests.addRequest (twin), twin);
    ASSERT_TRUE (waitUntilDone (ping));
    ASSERT_TRUE (waitUntilDone (twin));

    EXPECT_EQ (server.countRequests ("/api/v1/health"), 2);
    EXPECT_EQ (tail.count ("[DEBUG] Request ignored due to matching data string: " + juce::String (ping->getDataString())), 1);
    EXPECT_EQ (tail.count ("[TRACE] " + ping->_getLogPrefix() + "added to request manager queue"), 1);
    // The lengths 1 and 2 are each logged once, so the ignored addition must not log a length.
    EXPECT_EQ (tail.count ("[TRACE] requests not yet processed: 1"), 1);
    EXPECT_EQ (tail.count ("[TRACE] requests not yet processed: 2"), 1);
}

TEST_P (ZARRequestManagerStart, AnnouncesOnlyTheFirstAudibleRequest)
{
    const auto& c = GetParam();
    std::vector<std::shared_ptr<ZARRequestBase>> added;
    for (const auto* kind = c.kinds; *kind != 0; ++kind)
        added.push_back (requests.addRequest (make (*kind)));

    // Read before waiting and without a tick, since the announcement has to come from addRequest
    // itself.
    const auto started = posts ("NETWORKING_REQUESTS_STARTED");
    EXPECT_EQ ((int) started.size(), c.startedMessages);
    for (const auto& post : started)
        EXPECT_TRUE (post.onMessageThread);

    for (const auto& request : added)
        EXPECT_TRUE (waitUntilDone (request));
}

// Order matters: in "pe" the ping comes first and is announced, while in "ep" the event already
// fills the queue, so the ping after it stays unannounced.
INSTANTIATE_TEST_SUITE_P (Cases, ZARRequestManagerStart,
                          ::testing::Values (StartCase { "p", 1 }, StartCase { "pp", 1 }, StartCase { "pe", 1 },
                                             StartCase { "e", 0 }, StartCase { "ep", 0 }, StartCase { "d", 1 }));

TEST_F (ZARRequestManagerTest, TheTickDropsFinishedRequestsThenAnnouncesTheEmptyQueueAndStops)
{
    processor.logger.setLogLevel (0);
    auto held = std::dynamic_pointer_cast<HeldRequest> (requests.addRequest (make ('h')));
    auto ping = requests.addRequest (make ('p'));
    ASSERT_TRUE (waitUntilDone (ping));
    // One entry for each addition: the tick is switched on again for the second request although
    // it already runs.
    EXPECT_EQ (ticking, (std::vector<bool> { true, true }));
    posts();

    // Created after the additions, so the queue length logged for the held request does not add to
    // the count of 1 expected below.
    const LogTail tail;
    requests.timerCallback();
    auto afterFirst = posts();
    ASSERT_EQ (afterFirst.size(), 1u);
    EXPECT_EQ (afterFirst[0].id, "REQUEST_FINISHED");
    EXPECT_EQ (afterFirst[0].firstValue.toString(), ping->requestId);
    EXPECT_EQ (ticking.back(), true); // the held request keeps it going
    EXPECT_EQ (tail.count ("[TRACE] " + ping->_getLogPrefix() + "removed from request manager queue"), 1);
    EXPECT_EQ (tail.count ("[TRACE] requests not yet processed: 1"), 1);

    // Nothing left to drop while the held request runs.
    requests.timerCallback();
    EXPECT_TRUE (posts().empty());

    held->release.signal();
    ASSERT_TRUE (waitUntilDone (held));
    // With the last request gone, one tick has to post its finish, then the completed message, and
    // switch itself off.
    requests.timerCallback();
    const auto afterLast = posts();
    ASSERT_EQ (afterLast.size(), 2u);
    EXPECT_EQ (afterLast[0].id, "REQUEST_FINISHED");
    EXPECT_EQ (afterLast[0].firstValue.toString(), held->requestId);
    EXPECT_EQ (afterLast[1].id, "ALL_NETWORKING_REQUESTS_COMPLETED");
    EXPECT_EQ (ticking.back(), false);

    requests.resumeHeldRequests(); // nothing is held
    EXPECT_TRUE (posts().empty());
    EXPECT_EQ (ticking.back(), false);
}
