/*
 * Runs the real processor offline against a loopback HTTP server, to show that audio alone takes
 * an analytics event all the way to a posted request. The server and its address override are made
 * before the processor, so they are still there when its tear-down runs. Rendering only reports
 * audio; folding the pending reports is what starts the session and sends the event, which the
 * test then waits for.
 */
#include "services/ZARAnalyticsManager.h"

#include "support/ZARLoopbackHttpServer.h"
#include "support/ZAROfflineRender.h"
#include "support/ZARScopedServerAddresses.h"

#include <gtest/gtest.h>

namespace
{
using Reply = ZARLoopbackHttpServer::Reply;

// Generous bound for a request that leaves on a pool thread.
bool waitForRequests (const ZARLoopbackHttpServer& server, const juce::String& path, int count)
{
    // Sleeps 1 ms up to 20000 times, so a missing request fails after 20 seconds or a little more
    // instead of hanging.
    for (int i = 0; i < 20000 && server.countRequests (path) < count; ++i)
        juce::Thread::sleep (1);
    return server.countRequests (path) >= count;
}
} // namespace

TEST (ZARAnalyticsInProcessor, TheFirstAudibleBlockStartsTheSessionAndItsEventIsPosted)
{
    ZARLoopbackHttpServer server;
    server.route ("/api/v1/health", Reply::text (200, "ok"));
    server.route ("/api/v2/events", Reply::text (200, "{}"));
    const ZARScopedServerAddresses addresses (server.getBaseAddress());

    auto processor = ZAROfflineRender::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    ZAROfflineRender::prepare (*processor, 48000.0, 480);
    ZAROfflineRender::bypassEffectNode (*processor);
    auto* analytics = dynamic_cast<ZARAnalyticsManager*> (processor->getAnalyticsManager());
    ASSERT_NE (analytics, nullptr);

    std::vector<float> input (960, 0.0f);
    // 960 samples make two blocks of 480, and index 500 lies in the second, which covers 480 to
    // 959.
    input[500] = 0.5f; // the second block only
    ZAROfflineRender::render (*processor, input, 480);
    analytics->foldPendingReports(); // the manager's own tick, by hand

    ASSERT_TRUE (waitForRequests (server, "/api/v2/events", 1));
    // Asks the server again at every call, so the call after tear-down also sees requests that
    // came in later.
    const auto events = [&]
    {
        std::vector<nlohmann::json> found;
        for (const auto& request : server.getRequests())
            if (request.path == "/api/v2/events")
                found.push_back (nlohmann::json::parse (request.body.toStdString()));
        return found;
    };
    ASSERT_EQ (events().size(), 1u);
    EXPECT_EQ (events()[0]["event_name"], "v3_session_start");
    EXPECT_EQ (events()[0]["event_json"]["wrapper_type"], "VST3");
    // One block of the two counts: 480 / 48000 = 0.01 seconds. The silent first block adds
    // nothing.
    EXPECT_EQ (analytics->getNewSessionFunnel()->audioUiClosedSeconds, 480.0f / 48000.0f);

    // Tear-down ends the running session with the product's exit; the end event is queued, never waited on.
    processor.reset();
    for (const auto& event : events())
        if (event["event_name"] == "v3_session_end")
        {
            EXPECT_EQ (event["event_json"]["exit_point"], "ProductExit");
        }
}

TEST (ZARAnalyticsInProcessor, TearDownWithoutASessionSendsNothing)
{
    ZARLoopbackHttpServer server;
    server.route ("/api/v2/events", Reply::text (200, "{}"));
    const ZARScopedServerAddresses addresses (server.getBaseAddress());

    {
        // The inner scope destroys the processor before the requests are counted, so its tear-down
        // is part of what is checked.
        auto processor = ZAROfflineRender::makeProcessor();
        ZAROfflineRender::prepare (*processor, 48000.0, 480);
        ZAROfflineRender::render (*processor, std::vector<float> (960, 0.0f), 480);
    }
    EXPECT_EQ (server.countRequests ("/api/v2/events"), 0);
}
