#include "plugin/VeloxenAudioProcessor.h"

#include "support/LogTail.h"
#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedProxy.h"
#include "support/ZARScopedServerAddresses.h"

#include <gtest/gtest.h>

TEST (ZARPingAtStartUp, ARealProcessorSendsOnePingToTheConfiguredServer)
{
    ZARLoopbackHttpServer server;
    server.route ("/api/v1/health", ZARLoopbackHttpServer::Reply::text (200, "ok"));
    ZARScopedServerAddresses addresses (server.getBaseAddress());

    {
        VeloxenAudioProcessor processor;
        for (int i = 0; i < 10000 && server.countRequests ("/api/v1/health") == 0; ++i)
            juce::Thread::sleep (1);
    }

    // The update check asks the same server; only the health requests matter here.
    std::vector<ZARLoopbackHttpServer::Request> seen;
    for (const auto& request : server.getRequests())
        if (request.path == "/api/v1/health")
            seen.push_back (request);
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_TRUE (seen[0].headers["X-Request-ID"].isNotEmpty());
}

TEST (ZARPingAtStartUp, InstancesWithoutAServerComeAndGoWithoutTraffic)
{
    // The server is every request's proxy: traffic to any host and port would reach it.
    ZARLoopbackHttpServer server;
    ZARScopedProxy proxy (server.getBaseAddress());

    for (int i = 0; i < 4; ++i)
        VeloxenAudioProcessor processor;
    EXPECT_TRUE (server.getRequests().empty());

    // It does hear traffic bound elsewhere: an instance pointed at a host that does not exist.
    {
        ZARScopedServerAddresses addresses ("http://unconfigured.invalid");
        VeloxenAudioProcessor processor;
        for (int i = 0; i < 10000 && server.getRequests().empty(); ++i)
            juce::Thread::sleep (1);
    }
    ASSERT_FALSE (server.getRequests().empty());
    EXPECT_TRUE (server.getRequests()[0].path.startsWith ("http://unconfigured.invalid/")) << server.getRequests()[0].path;
}

TEST (ZARPingAtStartUp, AnUnconfiguredSessionSaysOnceThatOnlineServicesAreOffAndWarnsOfNothing)
{
    LogTail tail;
    {
        VeloxenAudioProcessor processor;
        // A usage event, as the editor and the session funnel send them.
        processor.getAnalyticsManager()->sendEvent ("Test Event", { { "detail", "unconfigured" } });
        juce::Thread::sleep (300);
    }

    EXPECT_EQ (tail.count ("Online services are off"), 1) << tail.text();
    EXPECT_EQ (tail.count ("[WARN"), 0) << tail.text();
    EXPECT_EQ (tail.count ("[ERROR"), 0) << tail.text();
    EXPECT_EQ (tail.count ("Ping Test"), 0) << tail.text();
}
