/*
 * Checks how the outcome of a request moves the request manager between unknown, connected and
 * disconnected, and which connectivity messages and queued issues follow from it. The table-driven
 * part hands ready-made responses straight to updateNetworkState, so no request has to run there;
 * the later tests send real requests to a loopback server. Each table row first poses an earlier
 * state, discards the messages this caused, applies one response and compares the state, the issue
 * queue and the new messages. The remaining tests cover a download answered with 503, delivery
 * through the real message manager, and a start-up against a dead server.
 */
#include "core/ZARMessageListener.h"
#include "core/ZARMessageManager.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "services/ZARRequestManagerFixture.h"
#include "services/issues/ConnectionFailed.h"
#include "services/issues/MaintenanceMode.h"

#include "support/MessageLoop.h"

namespace
{
using namespace ZARRequestManagerTesting;

enum class Before
{
    // pose sends nothing for this value, so the manager stays as constructed, without a verdict.
    unknown,
    reachable,
    unreachable,
    unreachableWithIssues // both connectivity issues queued
};

enum class Raised
{
    none,
    connectionFailed,
    maintenance
};

// One row: the earlier state, one request with its response, and what must hold afterwards. known
// and connected are separate because false, false means no verdict yet, while true, false means
// the server is known to be out of reach.
struct VerdictCase
{
    const char* label;
    Before before;
    char request; // 'p' ping, 'd' download, 'u' update request, 'e' event
    ZARRequestResponse response;
    bool known, connected;
    const char* message; // empty: none
    Raised issue;
};

// GoogleTest finds this through argument-dependent lookup and shows the label in failure output
// instead of the raw bytes of the struct.
void PrintTo (const VerdictCase& c, std::ostream* os) { *os << c.label; }

class ZARRequestManagerVerdict : public RequestManagerFixture,
                                 public ::testing::WithParamInterface<VerdictCase>
{
public:
    // Reaches the earlier state through updateNetworkState itself, using a ping because a failed
    // ping lowers the state without queueing an issue.
    void pose (Before before)
    {
        auto ping = make ('p');
        if (before == Before::reachable)
            requests.updateNetworkState (*ping, { ZARRequestStatus::Success, 200 });
        if (before == Before::unreachable || before == Before::unreachableWithIssues)
            requests.updateNetworkState (*ping, { ZARRequestStatus::NetworkFailure, std::nullopt });
        // The issues are added by hand since the failed ping above leaves the queue empty. Both
        // are present so that one success can be seen to clear the pair.
        if (before == Before::unreachableWithIssues)
        {
            issues.addIssue (std::make_shared<ZARIssues::ConnectionFailed> (&processor), false, false);
            issues.addIssue (std::make_shared<ZARIssues::MaintenanceMode> (&processor), false, false);
        }
        // Drains what posing recorded, so the test sees only the posts caused by the response it
        // is about.
        posts();
    }

    // Reduces the issue queue to one value that a table row can name. An empty queue returns
    // before front() is read, and more than one entry fails the test even when the first has the
    // expected type.
    Raised queued()
    {
        const auto queue = issues.getIssues();
        if (queue.empty())
            return Raised::none;
        EXPECT_EQ (queue.size(), 1u);
        if (dynamic_cast<ZARIssues::MaintenanceMode*> (queue.front().get()) != nullptr)
            return Raised::maintenance;
        return dynamic_cast<ZARIssues::ConnectionFailed*> (queue.front().get()) != nullptr ? Raised::connectionFailed : Raised::none;
    }
};

const ZARRequestResponse success { ZARRequestStatus::Success, 200 };
const ZARRequestResponse offline { ZARRequestStatus::NetworkFailure, std::nullopt };
// This and the next response share BadStatus, yet the table expects opposite verdicts: 503 counts
// as unreachable, while 404 proves that a server answered.
const ZARRequestResponse maintenance { ZARRequestStatus::BadStatus, 503 };
const ZARRequestResponse notFound { ZARRequestStatus::BadStatus, 404 };
const ZARRequestResponse unparsable { ZARRequestStatus::JSONParseFailure, std::nullopt };
// Builds responses without a code for the statuses that must leave the current verdict as it is.
ZARRequestResponse failed (ZARRequestStatus status) { return { status, std::nullopt }; }

constexpr const char* gained = "NETWORK_CONNECTION_GAINED";
constexpr const char* lost = "NETWORK_CONNECTION_LOST";
} // namespace

// From reachable, for example, a download answered with 503 must give known but not connected, one
// MaintenanceMode issue, one NETWORK_CONNECTION_LOST and one pop-up request. An offline download
// from unreachable leaves the verdict as it was, so it must post no connectivity message and raise
// no issue.
TEST_P (ZARRequestManagerVerdict, ActsOnlyWhenTheVerdictChanges)
{
    const auto& c = GetParam();
    pose (c.before);
    auto request = make (c.request);
    requests.updateNetworkState (*request, c.response);

    EXPECT_EQ (requests.isNetworkStateKnown(), c.known);
    EXPECT_EQ (requests.isNetworkConnected(), c.connected);
    EXPECT_EQ (queued(), c.issue);

    // Lists rather than flags, so a message posted twice fails the comparison as well.
    std::vector<std::string> connectivity, shown;
    for (const auto& post : posts())
    {
        // Matching the prefix catches the opposite message too, so a stray gained beside an
        // expected lost would fail.
        if (post.id.startsWith ("NETWORK_CONNECTION_"))
            connectivity.push_back (post.id.toStdString());
        if (post.id == "SHOW_ACTIONABLE_ISSUE_POPUP")
            shown.push_back (post.id.toStdString());
    }
    EXPECT_EQ (connectivity, juce::String (c.message).isEmpty() ? std::vector<std::string>() : std::vector<std::string> { c.message });
    EXPECT_EQ (shown.size(), c.issue == Raised::none ? 0u : 1u); // a raised issue asks for the pop-up
}

// A failure raises an issue only when the request is a download and the verdict changes: offline
// from reachable gives ConnectionFailed, and the same response from unreachable gives nothing.
// Pings and update requests lower the state silently, and an event leaves it alone even when
// offline.
INSTANTIATE_TEST_SUITE_P (
    Table, ZARRequestManagerVerdict,
    ::testing::Values (
        VerdictCase { "ping succeeds from unknown", Before::unknown, 'p', success, true, true, gained, Raised::none },
        VerdictCase { "ping fails from unknown: no issue", Before::unknown, 'p', offline, true, false, lost, Raised::none },
        VerdictCase { "download fails from unknown", Before::unknown, 'd', offline, true, false, lost, Raised::connectionFailed },
        VerdictCase { "download meets maintenance while reachable", Before::reachable, 'd', maintenance, true, false, lost, Raised::maintenance },
        VerdictCase { "download fails while reachable", Before::reachable, 'd', offline, true, false, lost, Raised::connectionFailed },
        VerdictCase { "update request meets maintenance: no issue", Before::reachable, 'u', maintenance, true, false, lost, Raised::none },
        VerdictCase { "download fails while already unreachable", Before::unreachable, 'd', offline, true, false, "", Raised::none },
        VerdictCase { "success while reachable", Before::reachable, 'd', success, true, true, "", Raised::none },
        VerdictCase { "success clears both issues", Before::unreachableWithIssues, 'p', success, true, true, gained, Raised::none },
        VerdictCase { "not found counts as reachable", Before::unreachable, 'd', notFound, true, true, gained, Raised::none },
        VerdictCase { "not found while reachable", Before::reachable, 'd', notFound, true, true, "", Raised::none },
        VerdictCase { "an unparsable answer counts as reachable", Before::unreachable, 'u', unparsable, true, true, gained, Raised::none },
        VerdictCase { "file failure changes nothing", Before::reachable, 'd', failed (ZARRequestStatus::FileFailure), true, true, "", Raised::none },
        VerdictCase { "a stop changes nothing", Before::unreachable, 'd', failed (ZARRequestStatus::EarlyTermination), true, false, "", Raised::none },
        VerdictCase { "permissions changes nothing", Before::reachable, 'd', failed (ZARRequestStatus::PermissionsFailure), true, true, "", Raised::none },
        VerdictCase { "unknown changes nothing", Before::unknown, 'd', failed (ZARRequestStatus::Unknown), false, false, "", Raised::none },
        VerdictCase { "file failure leaves the state unknown", Before::unknown, 'd', failed (ZARRequestStatus::FileFailure), false, false, "", Raised::none },
        VerdictCase { "events never report", Before::reachable, 'e', offline, true, true, "", Raised::none }));

using ZARRequestManagerConnectivity = RequestManagerFixture;

// Follows one full round with real requests: a ping connects, a download answered with 503
// disconnects and raises the maintenance issue, and a second ping reconnects and empties the issue
// queue.
TEST_F (ZARRequestManagerConnectivity, ADownloadMeetingMaintenanceTwiceRaisesItsIssueUntilAServerAnswers)
{
    EXPECT_FALSE (requests.isNetworkStateKnown());
    EXPECT_FALSE (requests.isNetworkConnected());

    auto ping = requests.addRequest (make ('p'));
    ASSERT_TRUE (waitUntilDone (ping));
    ASSERT_TRUE (requests.isNetworkConnected());
    posts();

    server.route ("/installer.bin", Reply::text (503, "down"));
    auto download = requests.addRequest (make ('d'));
    ASSERT_TRUE (waitUntilDone (download));
    // One addRequest is expected to reach the route twice, yet the checks below allow a single
    // issue and a single lost message for both attempts.
    EXPECT_EQ (server.countRequests ("/installer.bin"), 2);
    EXPECT_TRUE (requests.isNetworkStateKnown());
    EXPECT_FALSE (requests.isNetworkConnected());

    const auto current = issues.getCurrentIssue();
    ASSERT_NE (dynamic_cast<ZARIssues::MaintenanceMode*> (current.get()), nullptr);
    EXPECT_EQ (issues.getNumIssues(), 1);
    // The order is part of the check: the two issue messages come before the connectivity one.
    // Reading the ids also drains them, so the next read holds only what the second ping caused.
    EXPECT_EQ (ids(), (std::vector<std::string> { "ACTIONABLE_ISSUE_QUEUE_CHANGED", "SHOW_ACTIONABLE_ISSUE_POPUP", lost }));

    auto again = requests.addRequest (make ('p'));
    ASSERT_TRUE (waitUntilDone (again));
    EXPECT_TRUE (requests.isNetworkConnected());
    EXPECT_FALSE (issues.hasIssues());
    const auto last = ids();
    // back() on an empty vector is undefined, hence the assertion first. Only the last post is
    // compared, which leaves room for messages about the cleared issue before it.
    ASSERT_FALSE (last.empty());
    EXPECT_EQ (last.back(), gained);
}

TEST_F (ZARRequestManagerConnectivity, PoolThreadMessagesArriveOnTheMessageThread)
{
    ZARMessageManager realBus (&processor);
    processor.messageManager = &realBus;

    // Declared after realBus, so the watcher is destroyed before the bus it is registered with.
    struct Watcher : ZARMessageListener
    {
        using ZARMessageListener::ZARMessageListener;
        void messageReceived (const ZARMessage* message) override
        {
            // Pairing the id with the thread check lets one comparison cover content, order and
            // thread.
            heard.push_back ({ message->id, juce::MessageManager::getInstance()->isThisTheMessageThread() });
        }
        std::vector<std::pair<juce::String, bool>> heard;
    } watcher (&processor);

    for (const auto* id : { "NETWORK_CONNECTION_GAINED", "REQUEST_FINISHED", "ALL_NETWORKING_REQUESTS_COMPLETED" })
    {
        realBus.addListener (id, &watcher);
        watcher.addListenedMessage (id);
    }

    auto ping = requests.addRequest (make ('p'));
    ASSERT_TRUE (waitUntilDone (ping));
    EXPECT_TRUE (watcher.heard.empty()); // posted on the pool thread, not yet delivered

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    // The loop run above delivers the message posted by the pool thread. This tick runs on the
    // message thread, and its two messages are expected to reach the watcher without another run
    // of the loop.
    requests.timerCallback();

    using Heard = std::vector<std::pair<juce::String, bool>>;
    EXPECT_EQ (watcher.heard, (Heard { { gained, true }, { "REQUEST_FINISHED", true }, { "ALL_NETWORKING_REQUESTS_COMPLETED", true } }));
    // realBus ends with this scope while the processor lives on, so the pointer goes back to the
    // fixture's bus first.
    processor.messageManager = &bus;
}

TEST (ZARRequestManagerAtStartUp, AFailedStartUpPingRaisesNoConnectionIssue)
{
    ZARLoopbackHttpServer server;
    server.route ("/api/v1/health", Reply::with (Behaviour::closeConnection));
    // The start-up update check reports its reachability too; it must find the same dead server.
    server.route ("/api/v2/products/veloxen/versions/latest", Reply::with (Behaviour::closeConnection));
    // Routes and addresses must be in place before the processor is built, because its constructor
    // sets off the start-up requests without any call from the test.
    ZARScopedServerAddresses addresses (server.getBaseAddress());

    VeloxenAudioProcessor processor;
    auto* requests = processor.getRequestManager();
    // Gives up after 20000 sleeps of a millisecond. Both conditions are needed: the update check
    // alone can make the state known while the ping has yet to arrive, and the count below would
    // then read 0.
    for (int i = 0; i < 20000 && ! (requests->isNetworkStateKnown() && server.countRequests ("/api/v1/health") > 0); ++i)
        juce::Thread::sleep (1);

    ASSERT_TRUE (requests->isNetworkStateKnown());
    EXPECT_FALSE (requests->isNetworkConnected());
    // The start-up ping is expected to be tried once, unlike the download above that reached its
    // route twice.
    EXPECT_EQ (server.countRequests ("/api/v1/health"), 1);
    // Issues of other kinds may be queued at start-up; only the two about connectivity are ruled
    // out.
    for (const auto& issue : processor.getActionableIssueManager()->getIssues())
    {
        EXPECT_EQ (dynamic_cast<ZARIssues::ConnectionFailed*> (issue.get()), nullptr);
        EXPECT_EQ (dynamic_cast<ZARIssues::MaintenanceMode*> (issue.get()), nullptr);
    }
}
