#include "plugin/VeloxenAudioProcessor.h"
#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARThreadPoolManagerInterface.h"

#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedServerAddresses.h"

#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>

#include <unistd.h>

// How long an instance takes to unload while its requests are held up by a hostile server on loopback:
// the time of the processor's destruction alone, per server behaviour. The instance asks the server for
// its health and the latest version at start-up; the download rows also run the installer download.
namespace
{
using Reply = ZARLoopbackHttpServer::Reply;
using Behaviour = ZARLoopbackHttpServer::Behaviour;

constexpr const char* healthPath = "/api/v1/health";
constexpr const char* latestPath = "/api/v2/products/veloxen/versions/latest";
constexpr const char* installerPath = "/installer.exe";

enum Case
{
    endlessSlowAnswer,
    noAnswer,
    hugeDeclaredLength,
    hugeBody,
    downloadNoAnswer,
    downloadSlowerThanOneRead,
    downloadEndlessSlow,
    numCases
};

Reply paced (int chunkBytes, int intervalMs)
{
    auto reply = Reply::with (Behaviour::endlessBody, 200, "{");
    reply.chunkBytes = chunkBytes;
    reply.chunkIntervalMs = intervalMs;
    reply.declareLength = false;
    return reply;
}

Reply hostile (int which)
{
    switch (which)
    {
        case endlessSlowAnswer:
        case downloadEndlessSlow:
            return paced (120, 1000);
        case noAnswer:
        case downloadNoAnswer:
            return Reply::with (Behaviour::silence);
        case hugeDeclaredLength:
        {
            auto reply = Reply::with (Behaviour::stallBody, 200, "{");
            reply.declaredLength = 1000000000000;
            return reply;
        }
        case hugeBody:
            return paced (64 * 1024, 0);
        case downloadSlowerThanOneRead:
            return paced (1, 1000);
        default:
            return Reply::text (200, "ok");
    }
}

bool waitFor (const std::function<bool()>& condition, int limitMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + limitMs;
    while (! condition() && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::Thread::sleep (2);
    return condition();
}

void BM_UnloadWithRequestsInFlight (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("veloxen-bench-" + juce::String (getpid()) + "-", "", false);
    dataHome.createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    const auto which = (int) state.range (0);
    const bool download = which >= downloadNoAnswer;

    ZARLoopbackHttpServer server;
    server.route (healthPath, download ? Reply::text (200, "ok") : hostile (which));
    server.route (latestPath, download ? Reply::text (404, "") : hostile (which));
    server.route (installerPath, hostile (which));
    const ZARScopedServerAddresses addresses (server.getBaseAddress());

    const nlohmann::json answer { { "version", "1.0.6" },
                                  { "download_url_win", (server.getBaseAddress() + installerPath).toStdString() },
                                  { "download_sha256_win", juce::SHA256 ("MZ", 2).toHexString().toStdString() } };

    for (auto _ : state)
    {
        const auto asked = server.getRequests().size();
        auto processor = std::make_unique<VeloxenAudioProcessor>();

        if (download)
        {
            waitFor ([&]
                     { return server.getRequests().size() >= asked + 2; },
                     20000);
            server.route (latestPath, Reply::text (200, answer.dump()));
            const auto before = server.countRequests (installerPath);
            processor->getThreadPoolManager()->addJob (std::make_shared<ZARDownloadUpdateJob> (processor.get()), {}, {});
            waitFor ([&]
                     { return server.countRequests (installerPath) > before; },
                     20000);
            server.route (latestPath, Reply::text (404, ""));
        }
        else
        {
            waitFor ([&]
                     { return server.getRequests().size() >= asked + 2; },
                     20000);
        }
        juce::Thread::sleep (100); // inside the exchanges

        const auto start = juce::Time::getMillisecondCounterHiRes();
        processor.reset();
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    }

    dataHome.deleteRecursively();
}
} // namespace

BENCHMARK (BM_UnloadWithRequestsInFlight)
    ->ArgName ("case")
    ->DenseRange (0, numCases - 1)
    ->Iterations (5)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);
