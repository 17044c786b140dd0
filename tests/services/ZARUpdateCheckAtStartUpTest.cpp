/*
 * Builds a whole plug-in instance against a loopback server and checks that its start-up asks for
 * the latest version once, sends the running version along and stores the reply. Routes and
 * addresses are in place before the processor exists, because building it is what sets the check
 * off.
 */
#include "plugin/VeloxenAudioProcessor.h"

#include "core/ZARFolders.h"

#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedServerAddresses.h"

#include <gtest/gtest.h>

TEST (ZARUpdateCheckAtStartUp, ARealProcessorChecksOnceAndRemembersTheAnswer)
{
    const juce::String latest = "/api/v2/products/veloxen/versions/latest";
    ZARLoopbackHttpServer server;
    server.route ("/api/v1/health", ZARLoopbackHttpServer::Reply::text (200, "ok"));
    server.route (latest, ZARLoopbackHttpServer::Reply::text (200, R"({"version":"1.0.4","changelog":"none"})"));
    ZARScopedServerAddresses addresses (server.getBaseAddress());

    const auto settingsFile = ZARFolders::getProductFile ("global.settings");
    {
        // The inner scope destroys the processor before the assertions read the counts and the
        // file. The loop sleeps up to 10000 times for a millisecond and then falls through, so a
        // missing answer fails the expectations instead of hanging the run.
        VeloxenAudioProcessor processor;
        // The answer is stored once the check has read it; the settings file shows that from outside.
        for (int i = 0; i < 10000 && ! settingsFile.loadFileAsString().contains ("LAST_KNOWN_VERSION"); ++i)
            juce::Thread::sleep (1);
    }

    EXPECT_EQ (server.countRequests (latest), 1);
    const auto requests = server.getRequests();
    const auto check = std::find_if (requests.begin(), requests.end(), [&] (const auto& r)
                                     { return r.path == latest; });
    ASSERT_NE (check, requests.end());
    EXPECT_EQ (check->method, "GET");
    EXPECT_TRUE (check->query.contains ("product_version=1.0.4"));
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("1.0.4"));
    // The server offers 1.0.4, the same version the request names as running, so there is nothing
    // to download and the folder has to stay empty.
    EXPECT_TRUE (ZARFolders::getUpdatesFolder().findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty());
}
