/*
 * Sends analytics events through the real request manager and thread pools to a local HTTP server,
 * then checks the bytes received, the log lines and the absence of side effects on failure.
 * Sending is asynchronous, so tests wait for the log line that reports the outcome before they
 * look at the server. Further tests cover the two sources of common properties: the region taken
 * from the locale, and the name of the plug-in wrapper.
 */
#include "services/ZARAnalyticsFixture.h"

#include "core/ZARProductIdentity.h"
#include "services/ZARActionableIssueManager.h"
#include "services/ZARRequestManager.h"
#include "services/ZARThreadPoolManager.h"
#include "services/ZARUserRegion.h"

#include "support/LogTail.h"
#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedServerAddresses.h"

namespace
{
using namespace ZARAnalyticsTesting;
using Reply = ZARLoopbackHttpServer::Reply;

// Kept in alphabetical order, because one test compares it directly with the keys of a parsed JSON
// object, which come out sorted.
const std::vector<std::string> commonKeys { "cpu_model", "host_app", "operating_system", "product_identifier", "product_version", "region", "wrapper_type" };

// The real request manager and pools against a loopback event server.
struct ZARAnalyticsEventTest : public ::testing::Test
{
    ZARAnalyticsEventTest()
    {
        locator.messageManager = &bus;
        locator.requestManager = &requests;
        locator.threadPoolManager = &pools;
        locator.issueManager = &issues;
        locator.sessionInfo = &session;
        locator.audioProcessor = &audioProcessor;
        // Created only once the locator points to the other services, and then entered there
        // itself.
        analytics = std::make_unique<ZARAnalyticsManager> (&locator);
        locator.analytics = analytics.get();
        // The success line is logged at debug level and the tests wait for it, so the level must
        // let it through.
        locator.logger.setLogLevel (0);
    }

    // The region query is shared beyond this fixture, so a replaced one would leak into later
    // tests.
    ~ZARAnalyticsEventTest() override { ZARUserRegion::setQueryForTests ({}); }

    // Generous bound: the event leaves on a pool thread and may wait for a busy machine.
    ZARLoopbackHttpServer::Request waitForEvent (const LogTail& tail, const juce::String& logText)
    {
        // Gives up after 20000 sleeps of at least 1 ms, so about 20 seconds or more; the request
        // count below then reports the failure.
        for (int i = 0; i < 20000 && tail.count (logText) == 0; ++i)
            juce::Thread::sleep (1);
        const auto received = server.getRequests();
        EXPECT_EQ (received.size(), 1u);
        // Calling front() on an empty list would be undefined, so a missing request comes back as
        // a blank one.
        return received.empty() ? ZARLoopbackHttpServer::Request {} : received.front();
    }

    ZARLoopbackHttpServer server;
    // Needs the server's address and therefore follows it.
    ZARScopedServerAddresses addresses { server.getBaseAddress() };
    ZARRecordingMessageBus bus;
    Locator locator;
    ZARSessionInfo session { &locator };
    EditorProcessor audioProcessor;
    ZARActionableIssueManager issues { &locator };
    ZARRequestManager requests { &locator, [] (bool) {} };
    ZARThreadPoolManager pools { &locator };
    // Declared last and so destroyed first, followed by the pools and then the request manager,
    // each while the services declared before it still exist.
    std::unique_ptr<ZARAnalyticsManager> analytics;
};
} // namespace

TEST_F (ZARAnalyticsEventTest, PostsOneCompactLineWithSortedKeysAndTheCommonPropertiesWinning)
{
    server.route ("/api/v2/events", Reply::text (200, "{}"));
    ZARUserRegion::setQueryForTests ([]
                                     { return juce::String ("AT"); });
    const LogTail tail;

    // The keys are given out of order and one clashes with a common property, so both the sorting
    // and the precedence show in the body.
    analytics->sendEvent ("x", { { "zeta", 1 }, { "product_version", "9" }, { "alpha", "a b" } });
    const auto request = waitForEvent (tail, "event post success: name=x");

    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.path, "/api/v2/events");
    EXPECT_EQ (request.headers["Content-Type"], "application/json");
    const auto body = request.body.toStdString();
    EXPECT_EQ (body.find ('\n'), std::string::npos);
    EXPECT_EQ (body.find (": "), std::string::npos);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // alpha has moved ahead of cpu_model although zeta was passed first.
    EXPECT_EQ (body.rfind ("{\"event_json\":{\"alpha\":\"a b\",\"cpu_model\":", 0), 0u) << body;
    EXPECT_NE (body.find ("},\"event_name\":\"x\"}"), std::string::npos) << body;

    const auto properties = nlohmann::json::parse (body)["event_json"];
    // Seven common keys plus alpha and zeta make nine; product_version replaces the caller's "9"
    // instead of adding an entry.
    EXPECT_EQ (properties.size(), commonKeys.size() + 2);
    for (const auto& key : commonKeys)
        EXPECT_TRUE (properties[key].is_string()) << key;
    EXPECT_EQ (properties["product_version"], "1.0.4");
    EXPECT_EQ (properties["product_identifier"], "veloxen");
    EXPECT_EQ (properties["region"], "AT");
    EXPECT_EQ (properties["host_app"], ZARProductIdentity::describeHostApplication().toStdString());
    EXPECT_EQ (properties["operating_system"], juce::SystemStats::getOperatingSystemName().toStdString());
    EXPECT_EQ (properties["cpu_model"], juce::SystemStats::getCpuModel().toStdString());
    EXPECT_EQ (properties["wrapper_type"], ZARProductIdentity::wrapperTypeName (audioProcessor.wrapperType).toStdString());
}

TEST_F (ZARAnalyticsEventTest, ANullPropertyValueBecomesAnObjectAndAFailingLocaleGivesUS)
{
    server.route ("/api/v2/events", Reply::text (200, "{}"));
    ZARUserRegion::setQueryForTests ([]
                                     { return juce::String(); });
    const LogTail tail;

    // A null value cannot hold keys, so it has to become an object before the seven common
    // properties are filled in. The empty answer of the region query leads to US.
    analytics->sendEvent ("y", nullptr);
    const auto properties = nlohmann::json::parse (waitForEvent (tail, "event post success: name=y").body.toStdString())["event_json"];
    std::vector<std::string> keys;
    for (const auto& item : properties.items())
        keys.push_back (item.key());
    EXPECT_EQ (keys, commonKeys);
    EXPECT_EQ (properties["region"], "US");
}

TEST_F (ZARAnalyticsEventTest, LogsSuccessAtDebugAndFailureAtErrorWithoutRetryIssueOrConnectivity)
{
    struct Case
    {
        int status;
        const char* line;
    };

    for (const auto& c : { Case { 200, "[DEBUG] " }, Case { 500, "[ERROR] " } })
    {
        SCOPED_TRACE (c.status);
        // A new server for each status keeps the request count at the end of the round to this one
        // event.
        ZARLoopbackHttpServer fresh;
        const ZARScopedServerAddresses pointed { fresh.getBaseAddress() };
        fresh.route ("/api/v2/events", Reply::text (c.status, "{}"));
        const LogTail tail;

        const auto verdict = juce::String (c.status == 200 ? "success" : "failure");
        analytics->sendEvent ("logged", { { "k", "v" } });
        for (int i = 0; i < 20000 && tail.count ("event post " + verdict) == 0; ++i)
            juce::Thread::sleep (1);

        const auto lines = tail.lines();
        int first = -1;
        // Stops at the first match. The entry spans several lines because the body is logged
        // indented, so its head line ends in an open brace and the property follows on a line of
        // its own.
        for (int i = 0; i < lines.size() && first < 0; ++i)
            if (lines[i].contains ("event post " + verdict))
                first = i;
        ASSERT_GE (first, 0);
        EXPECT_TRUE (lines[first].contains (c.line + juce::String ("[Event Request---------")));
        EXPECT_TRUE (lines[first].endsWith ("event post " + verdict + ": name=logged body={")) << lines[first];
        EXPECT_TRUE (tail.text().contains ("    \"k\": \"v\""));
        EXPECT_EQ (fresh.countRequests ("/api/v2/events"), 1); // never retried
    }

    // Even after the 500 reply no issue is queued, and neither reply is taken as evidence about
    // the network state.
    EXPECT_EQ (issues.getNumIssues(), 0);
    EXPECT_FALSE (requests.isNetworkStateKnown());
}

// The country is what follows the underscore, up to a dot or an at sign, in upper case:
// "fr_ca.utf8@euro" gives CA. It must be exactly two letters, so "es_419", "en_USA" and "en_" give
// an empty string, as do names without an underscore.
TEST (ZARUserRegion, CountryOfTheLocaleName)
{
    for (const auto& [name, country] : std::vector<std::pair<const char*, const char*>> {
             { "de_AT.UTF-8", "AT" }, { "en_GB", "GB" }, { "fr_ca.utf8@euro", "CA" }, { "sr_RS@latin", "RS" }, { "C", "" }, { "POSIX", "" }, { "C.UTF-8", "" }, { "", "" }, { "es_419", "" }, { "en_", "" }, { "en_USA", "" } })
        EXPECT_EQ (ZARUserRegion::countryOfLocaleName (name), country) << name;
}

TEST (ZARUserRegion, FallsBackToUSOnlyWhenTheQueryFindsNothing)
{
    ZARUserRegion::setQueryForTests ([]
                                     { return juce::String ("NZ"); });
    EXPECT_EQ (ZARUserRegion::get(), "NZ");
    ZARUserRegion::setQueryForTests ([]
                                     { return juce::String(); });
    EXPECT_EQ (ZARUserRegion::get(), "US");
    ZARUserRegion::setQueryForTests ({});
    // With the replacement gone the answer depends on the machine, so only its length can be
    // checked.
    EXPECT_EQ (ZARUserRegion::get().length(), 2);
}

TEST (ZARProductIdentity, WrapperTypeNamesAndEmptyOutsideTheTable)
{
    const char* const names[] { "", "Undefined", "VST", "VST3", "AU", "AUv3", "AAX", "Standalone", "Unity", "LV2", "" };
    // Runs from one below the table to one above it. The index is shifted by one, so type -1 reads
    // names[0] and type 9 reads names[10], both empty; a new wrapper type needs a new entry and a
    // higher upper bound.
    for (int type = -1; type <= 9; ++type)
        EXPECT_EQ (ZARProductIdentity::wrapperTypeName ((juce::AudioProcessor::WrapperType) type), names[type + 1]) << type;
}
