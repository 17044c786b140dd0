#include "plugin/VeloxenAudioProcessor.h"

#include "support/ZARLoopbackHttpServer.h"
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

    const auto seen = server.getRequests();
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].path, "/api/v1/health");
    EXPECT_TRUE (seen[0].headers["X-Request-ID"].isNotEmpty());
}

TEST (ZARPingAtStartUp, InstancesWithoutAServerComeAndGoWithoutTraffic)
{
    ZARLoopbackHttpServer server; // listening, but no address points at it
    for (int i = 0; i < 4; ++i)
        VeloxenAudioProcessor processor;
    EXPECT_TRUE (server.getRequests().empty());
}
