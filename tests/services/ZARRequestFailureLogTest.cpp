/*
 * Checks what a failed request leaves in the log: one warning line at level 2, a framed block with
 * all details at level 1, and nothing for a network failure while the network is known to be down.
 * The tests that send requests set the log level and open a LogTail first, then perform a request
 * and search the captured text. Block layout and secret name matching are also tested by direct
 * calls, without any request.
 */
#include "services/ZARRequestBase.h"
#include "services/ZARRequestFailureLog.h"

#include "support/LogTail.h"
#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARServicesTestProcessor.h"
#include "support/ZARTestRequestManager.h"

#include <gtest/gtest.h>

namespace
{
struct ZARRequestFailureLogTest : public ::testing::Test
{
    ZARRequestFailureLogTest()
    {
        processor.requestManager = &requests;
        server.route ("/missing", ZARLoopbackHttpServer::Reply::text (404, "no such thing"));
    }

    std::unique_ptr<ZARRequestBase> makeRequest (const juce::String& path)
    {
        auto request = std::make_unique<ZARRequestBase> ("Log Probe", &processor);
        // An empty path gives an empty endpoint, which ends as a network failure without reaching
        // the server. A test uses this to get one at will.
        request->endpoint = path.isEmpty() ? juce::String() : server.getBaseAddress() + path;
        request->onSuccess = [] (const ZARRequestResponse&) {};
        request->onFailure = [] (const ZARRequestResponse&) {};
        return request;
    }

    // The processor points at requests, so it is declared last and destroyed first.
    ZARLoopbackHttpServer server;
    ZARTestRequestManager requests;
    ZARServicesTestProcessor processor;
};
} // namespace

TEST_F (ZARRequestFailureLogTest, AtInfoAFailureIsOneWarnLine)
{
    processor.logger.setLogLevel (2);
    LogTail tail;
    auto request = makeRequest ("/missing");
    request->perform();

    // "Log Probe" has 9 characters, hence 13 dashes to reach the prefix width of 22.
    const auto expected = "[WARN ] [Log Probe-------------" + request->requestId.substring (0, 8) + "] request failed. status=BadStatus code=404";
    // This count and the next belong together: there is one failure line, and it is the expected
    // one.
    EXPECT_EQ (tail.count ("request failed."), 1) << tail.text();
    EXPECT_EQ (tail.count (expected), 1) << tail.text();
    EXPECT_EQ (tail.count ("BEGIN REQUEST FAILURE"), 0);
}

TEST_F (ZARRequestFailureLogTest, AtDebugAFailureIsAFramedBlockWithSecretsFiltered)
{
    processor.logger.setLogLevel (1);
    LogTail tail;
    auto request = makeRequest ("/missing");
    // Three secret names in different cases, followed by one plain name that has to keep its
    // value.
    request->queryParameters.set ("api_key", "k-123");
    request->queryParameters.set ("AUTHTOKEN", "t-456");
    request->queryParameters.set ("PASSWORD", "p-789");
    request->queryParameters.set ("product_version", "1.0.4");
    request->postBody = "plain body";
    request->perform();

    // The logger stamps every line of the entry; compare what follows the stamps.
    juce::StringArray unstamped;
    // Keeps what follows the first "] " of each line; a line without one becomes empty.
    for (const auto& line : tail.lines())
        unstamped.add (line.fromFirstOccurrenceOf ("] ", false, false));
    // Joining puts no break after the last line, so one is added for comparisons that end in a
    // line break.
    const auto text = unstamped.joinIntoString ("\n") + "\n";

    EXPECT_TRUE (text.contains ("==================  BEGIN REQUEST FAILURE  ==================\nRID: " + request->requestId + "\nName: Log Probe\n"
                                                                                                                              "Status: \"BadStatus\" Code: 404\nEndpoint: "
                                + request->endpoint + "\n"))
        << text;
    EXPECT_EQ (tail.count ("[WARN ] ==================  BEGIN REQUEST FAILURE"), 1);
    EXPECT_TRUE (text.contains ("\"api_key\": \"[FILTERED]\"")) << text;
    // The name keeps its own spelling even though it is matched without regard to case.
    EXPECT_TRUE (text.contains ("\"AUTHTOKEN\": \"[FILTERED]\""));
    EXPECT_TRUE (text.contains ("\"PASSWORD\": \"[FILTERED]\""));
    EXPECT_TRUE (text.contains ("\"product_version\": \"1.0.4\""));
    // Searches the whole text, so a secret may not turn up in another section of the block either.
    EXPECT_FALSE (text.contains ("k-123") || text.contains ("t-456") || text.contains ("p-789"));
    EXPECT_TRUE (text.contains ("Post Body Data:\nplain body\nResponse Text: no such thing\n"
                                "==================   END REQUEST FAILURE   ==================\n"));
    EXPECT_TRUE (text.contains ("Extra Headers: [\n  \"User-Agent: Tarnwick Audio Client/Veloxen/1.0.4\",\n  \"X-Request-ID: " + request->requestId + "\"\n]\n"));

    // The request keeps its own values.
    EXPECT_EQ (request->queryParameters["api_key"], "k-123");
}

TEST_F (ZARRequestFailureLogTest, ABlockWithoutParametersShowsAnEmptyObjectAndNoBody)
{
    ZARRequestFailureLog::Details details { "rid", "Name", "http://127.0.0.1:1/x", {}, {}, {} };
    // Without a code the "Code:" part of the status line is left out. An empty body drops its
    // section, whereas a missing response text gets a line saying so.
    const auto block = ZARRequestFailureLog::makeBlock (details, { ZARRequestStatus::NetworkFailure, std::nullopt });
    EXPECT_TRUE (block.contains ("Status: \"NetworkFailure\"\nEndpoint: http://127.0.0.1:1/x\nQuery Parameters:\n{}\nResponse Text: No response text.\n"))
        << block;
    EXPECT_FALSE (block.contains ("Extra Headers"));
    EXPECT_TRUE (block.startsWith (juce::String::repeatedString ("=", 61) + "\n"));
    EXPECT_TRUE (block.endsWith ("==================   END REQUEST FAILURE   ==================\n" + juce::String::repeatedString ("=", 61) + "\n"));
}

TEST_F (ZARRequestFailureLogTest, StaysSilentForANetworkKnownToBeDown)
{
    processor.logger.setLogLevel (2);
    // Both flags are needed to describe a network known to be down: the state is known, and it is
    // not connected.
    requests.known = true;
    requests.connected = false;
    LogTail tail;

    makeRequest ({})->perform(); // no address: a network failure
    EXPECT_EQ (tail.count ("request failed."), 0) << tail.text();

    // A 404 means that a server did answer, so it is logged even while the manager reports no
    // connection.
    makeRequest ("/missing")->perform(); // a refusal is still news
    EXPECT_EQ (tail.count ("request failed. status=BadStatus code=404"), 1);
}

TEST (ZARRequestFailureLogFilter, MatchesSecretLookingNamesIgnoringCase)
{
    // A match may sit inside a longer name, as in "X_PASSWD_HASH" or "user_ssn".
    for (const auto* name : { "password", "X_PASSWD_HASH", "client_secret", "accessToken", "api_key", "Encrypted", "SALT", "certificate", "otp", "user_ssn" })
        EXPECT_TRUE (ZARRequestFailureLog::isSecretParameterName (name)) << name;
    // "key" on its own is not secret, though "api_key" above is; matching every "key" would hide
    // harmless parameters.
    for (const auto* name : { "product_version", "key", "name" })
        EXPECT_FALSE (ZARRequestFailureLog::isSecretParameterName (name)) << name;
}
