/*
 * Sends real HTTP requests to a loopback server and checks what the server received, which status
 * came back, and how redirects, retries and callbacks behave. The fixture points the configured
 * addresses at its server before a test builds a request, because a ping already has its endpoint
 * once constructed. perform() returns the finished response, so the server's list can be read
 * straight after it. The retry cases form a table that one parameterised test runs, each row with
 * a server of its own.
 */
#include "services/ZARCheckForUpdateRequest.h"
#include "services/ZARDownloadRequest.h"
#include "services/ZAREventRequest.h"
#include "services/ZARPingTestRequest.h"

#include "support/LogTail.h"
#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedServerAddresses.h"
#include "support/ZARServicesTestProcessor.h"
#include "support/ZARTestRequestManager.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
using Reply = ZARLoopbackHttpServer::Reply;
using Behaviour = ZARLoopbackHttpServer::Behaviour;

// A bare request with a chosen name. The using line makes _getLogPrefix callable from the tests.
class NamedRequest : public ZARRequestBase
{
public:
    NamedRequest (const juce::String& requestName, ZARProcessorInterface* processorInterface)
        : ZARRequestBase (requestName, processorInterface) {}

    using ZARRequestBase::_getLogPrefix;
};

// An address where nothing listens: a server that has been shut again.
juce::String refusingAddress()
{
    // The address is copied out before the server is destroyed on return, so its port has just
    // been given up when a caller connects to it.
    ZARLoopbackHttpServer closed;
    return closed.getBaseAddress();
}

struct ZARRequestBaseTest : public ::testing::Test
{
    // The processor holds a pointer to requests, which is declared before it and so outlives it.
    ZARRequestBaseTest() { processor.requestManager = &requests; }

    // A name the request did not carry is left out of the result, so comparing with an expected
    // set also proves that a header is absent.
    juce::StringPairArray headersOf (const ZARLoopbackHttpServer::Request& request, const juce::StringArray& names)
    {
        juce::StringPairArray picked;
        for (const auto& name : names)
            if (request.headers.containsKey (name))
                picked.set (name, request.headers[name]);
        return picked;
    }

    // The order of these members matters: addresses reads the server's address while it is
    // initialised, and is destroyed before the server.
    ZARLoopbackHttpServer server;
    ZARScopedServerAddresses addresses { server.getBaseAddress() };
    ZARTestRequestManager requests;
    ZARServicesTestProcessor processor;
};

const juce::String userAgent = "Tarnwick Audio Client/Veloxen/1.0.4";
} // namespace

TEST_F (ZARRequestBaseTest, PrefixPadsShortNamesToTwentyTwoCharactersAndKeepsLongOnes)
{
    NamedRequest ping ("Ping Test", &processor);
    // "Ping Test" has 9 characters, so 13 dashes fill it up to 22 before the first 8 characters of
    // the id.
    EXPECT_EQ (ping._getLogPrefix(), "[Ping Test-------------" + ping.requestId.substring (0, 8) + "] ");

    NamedRequest longName ("A Name Of Exactly 22 C", &processor);
    // At exactly 22 characters no dash is added and nothing is cut off.
    EXPECT_EQ (longName._getLogPrefix(), "[A Name Of Exactly 22 C" + longName.requestId.substring (0, 8) + "] ");
}

TEST_F (ZARRequestBaseTest, EveryRequestDrawsItsOwnVersionFourIdAndDataString)
{
    ZARPingTestRequest first (&processor), second (&processor);
    // Here the id has its dashes; the third group starts with the version digit 4 and the fourth
    // with 8, 9, a or b.
    const std::regex uuid ("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE (std::regex_match (first.requestId.toStdString(), uuid)) << first.requestId;
    EXPECT_NE (first.requestId, second.requestId);
    EXPECT_NE (first.getDataString(), second.getDataString());
    EXPECT_EQ (first.getDataString(), "RequestID=" + first.requestId.toStdString() + "_ThreadPoolType=0");

    ZAREventRequest event (&processor, "test_event", nlohmann::json::object());
    EXPECT_TRUE (juce::String (event.getDataString()).endsWith ("ThreadPoolType=2"));
}

TEST_F (ZARRequestBaseTest, PingAndUpdateSendExactlyTheirHeaderLines)
{
    server.route ("/api/v1/health", Reply::text (200, "ok"));
    server.route ("/api/v2/products/veloxen/versions/latest", Reply::text (200, "{}"));

    ZARPingTestRequest ping (&processor);
    ZARCheckForUpdateRequest update (&processor);
    // The ping goes first, which makes it seen[0] below and the update check seen[1].
    EXPECT_EQ (ping.perform().status, ZARRequestStatus::Success);
    const auto updateResponse = update.perform();
    EXPECT_EQ (updateResponse.status, ZARRequestStatus::Success);
    EXPECT_EQ (updateResponse.text, juce::String ("{}"));

    const auto seen = server.getRequests();
    ASSERT_EQ (seen.size(), 2u);
    // Only these three are compared, so headers added by the HTTP layer do not matter.
    // Content-Type is looked up but not expected: these two GET requests must not send it.
    const juce::StringArray ours { "User-Agent", "X-Request-ID", "Content-Type" };

    EXPECT_EQ (seen[0].method, "GET");
    EXPECT_EQ (seen[0].path, "/api/v1/health");
    juce::StringPairArray expected;
    expected.set ("User-Agent", userAgent);
    expected.set ("X-Request-ID", ping.requestId);
    EXPECT_EQ (headersOf (seen[0], ours), expected);

    EXPECT_EQ (seen[1].method, "GET");
    EXPECT_EQ (seen[1].query, "product_version=1.0.4");
    // Replaces the ping's id under the same key; the user agent stays as set.
    expected.set ("X-Request-ID", update.requestId);
    EXPECT_EQ (headersOf (seen[1], ours), expected);
}

TEST_F (ZARRequestBaseTest, EventPostsItsDocumentAsJson)
{
    server.route ("/api/v2/events", Reply::text (200, {}));
    ZAREventRequest event (&processor, "v3_session_start", nlohmann::json { { "b", 2 }, { "a", "x" } });
    EXPECT_EQ (event.perform().status, ZARRequestStatus::Success);

    const auto seen = server.getRequests();
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].method, "POST");
    // nlohmann::json keeps object keys sorted, so "a" comes before "b" although it was given
    // second, and the text can be compared exactly.
    EXPECT_EQ (seen[0].body, R"({"event_json":{"a":"x","b":2},"event_name":"v3_session_start"})");
    EXPECT_EQ (seen[0].headers["Content-Type"], "application/json");
    EXPECT_EQ (seen[0].headers["User-Agent"], userAgent);
    EXPECT_EQ (seen[0].headers["X-Request-ID"], event.requestId);
    EXPECT_EQ (requests.reports.load(), 1); // reported; the manager itself ignores it
}

TEST_F (ZARRequestBaseTest, SendsTheMethodAskedForWhateverTheBody)
{
    server.route ("/echo", Reply::text (200, "ok"));

    NamedRequest getWithBody ("Get", &processor);
    getWithBody.endpoint = server.getBaseAddress() + "/echo";
    // A body alone does not turn the request into a POST; the GET must carry it to the server.
    getWithBody.postBody = "payload";
    getWithBody.perform();

    NamedRequest postWithoutBody ("Post", &processor);
    postWithoutBody.endpoint = server.getBaseAddress() + "/echo";
    // The flag alone decides the method, even with no body set.
    postWithoutBody.isPost = true;
    postWithoutBody.perform();

    const auto seen = server.getRequests();
    ASSERT_EQ (seen.size(), 2u);
    EXPECT_EQ (seen[0].method, "GET");
    EXPECT_EQ (seen[0].body, "payload");
    EXPECT_EQ (seen[1].method, "POST");
}

TEST_F (ZARRequestBaseTest, FollowsRedirectsUpToTheLimitAndNoFurther)
{
    // Builds the chain hop0, hop1, hop2, hop3, to which the next route adds the step to /final.
    for (int i = 0; i < 3; ++i)
        server.route ("/hop" + juce::String (i), Reply::redirect ("/hop" + juce::String (i + 1)));
    server.route ("/hop3", Reply::redirect ("/final"));
    server.route ("/final", Reply::text (200, "arrived"));

    NamedRequest threeHops ("Redirects", &processor);
    // Three redirects from here: hop1 to hop2, hop2 to hop3, hop3 to /final. That is just within
    // the limit.
    threeHops.endpoint = server.getBaseAddress() + "/hop1";
    const auto arrived = threeHops.perform();
    EXPECT_EQ (arrived.status, ZARRequestStatus::Success);
    EXPECT_EQ (arrived.text, juce::String ("arrived"));
    EXPECT_EQ (server.countRequests ("/final"), 1);

    NamedRequest fourHops ("Redirects", &processor);
    // One step earlier in the chain. The three allowed redirects end at hop3, whose own redirect
    // would be the fourth.
    fourHops.endpoint = server.getBaseAddress() + "/hop0";
    EXPECT_NE (fourHops.perform().status, ZARRequestStatus::Success);
    EXPECT_EQ (server.countRequests ("/hop0"), 1);
    // Counted over both requests: each of them reached hop3 once.
    EXPECT_EQ (server.countRequests ("/hop3"), 2);
    EXPECT_EQ (server.countRequests ("/final"), 1); // the fourth hop was not taken
}

TEST_F (ZARRequestBaseTest, AServerThatNeverAnswersEndsAsANetworkFailure)
{
    server.route ("/api/v1/health", Reply::with (Behaviour::silence));
    ZARPingTestRequest ping (&processor);
    ping.webLimits.deadlineMs = 1000;     // shortened, so the test ends soon
    const auto response = ping.perform(); // the exchange's own deadline ends it
    EXPECT_EQ (response.status, ZARRequestStatus::NetworkFailure);
    // No answer arrived, so there is no code at all rather than a zero.
    EXPECT_FALSE (response.httpCode.has_value());
    EXPECT_EQ (ping.state.load(), 2);
}

TEST_F (ZARRequestBaseTest, AClosedConnectionIsANetworkFailure)
{
    server.route ("/api/v1/health", Reply::with (Behaviour::closeConnection));
    ZARPingTestRequest ping (&processor);
    EXPECT_EQ (ping.perform().status, ZARRequestStatus::NetworkFailure);
}

TEST (ZARRequestBaseNoServer, AnEmptyAddressFailsAtOnceWithoutTraffic)
{
    ZARLoopbackHttpServer server; // listening, but no address points at it
    ZARServicesTestProcessor processor;
    ZARPingTestRequest ping (&processor);
    // No scoped addresses are set up in this test, so the ping is built without an endpoint.
    EXPECT_TRUE (ping.endpoint.isEmpty());
    EXPECT_EQ (ping.perform().status, ZARRequestStatus::NetworkFailure);
    EXPECT_TRUE (server.getRequests().empty());
}

namespace
{
// One row of the retry table. make receives the base address as an argument because the server
// does not exist yet when the table is built. attempts counts requests to /counted on the test's
// server only, so a row that goes elsewhere expects 0.
struct RetryCase
{
    const char* name;
    std::function<std::unique_ptr<ZARRequestBase> (ZARProcessorInterface*, const juce::String& base)> make;
    int attempts;
    ZARRequestStatus status;
    std::optional<int> code;
    int retryLines, successCalls, failureCalls;
    // False leaves onFailure null. Rows that stop before this value get true.
    bool bothCallbacks = true;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; otherwise it would
// print the raw bytes of the struct.
void PrintTo (const RetryCase& c, std::ostream* os) { *os << c.name; }

class ZARRequestRetry : public ::testing::TestWithParam<RetryCase>
{
};

const RetryCase retryCases[] {
    { "download refused twice",
      [] (ZARProcessorInterface* p, const juce::String& base)
      {
          // Answered with 404 and tried once more: two requests and one retry line, but a single
          // failure call at the end.
          auto r = std::make_unique<ZARDownloadRequest> (p);
          r->initialize (base + "/counted", "Installer", juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veloxen-retry", ".bin"));
          return std::unique_ptr<ZARRequestBase> (std::move (r));
      },
      2, ZARRequestStatus::BadStatus, 404, 1, 0, 1 },
    { "unreachable ping",
      [] (ZARProcessorInterface* p, const juce::String&)
      {
          auto r = std::make_unique<ZARPingTestRequest> (p);
          // Ignores the base address and goes to a closed port, so the test's server sees nothing
          // and no code comes back.
          r->endpoint = refusingAddress() + "/counted";
          return std::unique_ptr<ZARRequestBase> (std::move (r));
      },
      0, ZARRequestStatus::NetworkFailure, std::nullopt, 0, 0, 1 },
    { "ping refused once",
      [] (ZARProcessorInterface* p, const juce::String& base)
      {
          // The same 404 as for the download, but a ping is not retried: one request and no retry
          // line.
          auto r = std::make_unique<ZARPingTestRequest> (p);
          r->endpoint = base + "/counted";
          return std::unique_ptr<ZARRequestBase> (std::move (r));
      },
      1, ZARRequestStatus::BadStatus, 404, 0, 0, 1 },
    { "only onSuccess set",
      [] (ZARProcessorInterface* p, const juce::String& base)
      {
          // The request succeeds, yet onSuccess must stay uncalled while onFailure is null: the
          // callbacks run only as a pair. Its path is /fine, so attempts is 0.
          auto r = std::make_unique<ZARRequestBase> ("Half Set", p);
          r->endpoint = base + "/fine";
          return r;
      },
      0, ZARRequestStatus::Success, 200, 0, 0, 0, false },
    { "unknown type",
      [] (ZARProcessorInterface* p, const juce::String& base)
      {
          auto r = std::make_unique<ZARRequestBase> ("Unknown Type", p);
          r->endpoint = base + "/counted";
          // Nothing is sent for this type. The status is Unknown without a code, and onFailure is
          // still called once.
          r->requestType = 3;
          return r;
      },
      0, ZARRequestStatus::Unknown, std::nullopt, 0, 0, 1 },
};
} // namespace

TEST_P (ZARRequestRetry, RetriesOnlyWhenTheHookAllowsAndCallsBackOnce)
{
    const auto& c = GetParam();
    ZARLoopbackHttpServer server;
    server.route ("/counted", Reply::text (404, "missing"));
    server.route ("/fine", Reply::text (200, "fine"));
    ZARServicesTestProcessor processor;
    // Has to exist before perform(), so that the retry lines fall into the part of the log it
    // counts.
    LogTail tail;

    auto request = c.make (&processor, server.getBaseAddress());
    int successCalls = 0, failureCalls = 0;
    std::optional<int> failureCode;
    // Set after make, so these replace whatever callbacks the request's own type may have
    // installed.
    request->onSuccess = [&] (const ZARRequestResponse&)
    { ++successCalls; };
    request->onFailure = nullptr;
    if (c.bothCallbacks)
        request->onFailure = [&] (const ZARRequestResponse& r)
        {
            ++failureCalls;
            failureCode = r.httpCode;
        };

    const auto response = request->perform();
    EXPECT_EQ (response.status, c.status);
    EXPECT_EQ (response.httpCode, c.code);
    EXPECT_EQ (server.countRequests ("/counted"), c.attempts);
    EXPECT_EQ (tail.count ("retrying after response status BadStatus code=404"), c.retryLines);
    EXPECT_EQ (successCalls, c.successCalls);
    EXPECT_EQ (failureCalls, c.failureCalls);
    if (c.failureCalls > 0)
    {
        // Without a failure call failureCode is still empty, while a successful row expects 200,
        // so this is checked only after a call.
        EXPECT_EQ (failureCode, c.code);
    }
    // The response must also be kept in the request. If it is missing, JSONParseFailure stands in,
    // a status that no row expects, and the comparison fails.
    EXPECT_EQ (request->response.has_value() ? request->response->status : ZARRequestStatus::JSONParseFailure, c.status);
}

INSTANTIATE_TEST_SUITE_P (EdgeCases, ZARRequestRetry, ::testing::ValuesIn (retryCases));
