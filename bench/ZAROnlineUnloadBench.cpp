#include "plugin/VeloxenAudioProcessor.h"
#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARInstallerCheck.h"
#include "services/ZARThreadPoolManagerInterface.h"
#include "services/ZARUpdateSettings.h"

#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedServerAddresses.h"

#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <unistd.h>

// How long an instance takes to unload while its requests are held up by a hostile server on loopback:
// the time of the processor's destruction alone, per server behaviour. The instance asks the server for
// its health and the latest version at start-up; the download rows also run the installer download. The
// last rows are well-behaved answers that cost work on the update job itself: a changelog of line breaks,
// an installer already verified, and one being checked right after its download.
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
    lineBreakChangelog,       // a changelog of 262,144 line breaks, within the cap only before CR LF
    verifiedInstallerOnDisk,  // a 512 MiB installer verified by an earlier instance
    downloadUnloadDuringHash, // a 256 MiB installer just downloaded, unloaded while it is checked
    numCases
};

constexpr juce::int64 verifiedInstallerBytes = (juce::int64) 512 << 20;
constexpr size_t downloadedInstallerBytes = (size_t) 256 << 20;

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
        case downloadUnloadDuringHash:
        {
            Reply reply;
            reply.body = juce::MemoryBlock (downloadedInstallerBytes, true);
            return reply;
        }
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
    const bool download = (which >= downloadNoAnswer && which <= downloadEndlessSlow) || which == downloadUnloadDuringHash;
    const bool wellBehavedServer = download || which == lineBreakChangelog || which == verifiedInstallerOnDisk;

    ZARLoopbackHttpServer server;
    server.route (healthPath, wellBehavedServer ? Reply::text (200, "ok") : hostile (which));
    server.route (latestPath, wellBehavedServer ? Reply::text (404, "") : hostile (which));
    server.route (installerPath, hostile (which));
    const ZARScopedServerAddresses addresses (server.getBaseAddress());

    const nlohmann::json answer { { "version", "1.0.6" },
                                  { "download_url_win", (server.getBaseAddress() + installerPath).toStdString() },
                                  { "download_sha256_win", juce::SHA256 ("MZ", 2).toHexString().toStdString() } };
    const auto installer = getInstallerFile ("1.0.6");

    if (which == lineBreakChangelog)
        server.route (latestPath, Reply::text (200, nlohmann::json ({ { "version", "1.0.6" }, { "changelog", std::string (262144, '\n') } }).dump()));

    if (which == verifiedInstallerOnDisk)
    {
        // Made once, and verified once by an instance outside the timing.
        installer.getParentDirectory().createDirectory();
        installer.create();
        std::filesystem::resize_file (installer.getFullPathName().toStdString(), (std::uintmax_t) verifiedInstallerBytes);
        bool stopped = false;
        const auto sha256 = ZARInstallerCheck::sha256Of (installer, stopped).value_or (juce::String());
        server.route (latestPath, Reply::text (200, nlohmann::json ({ { "version", "1.0.6" }, { "changelog", "x" }, { "download_sha256_win", sha256.toStdString() } }).dump()));
        auto first = std::make_unique<VeloxenAudioProcessor>();
        waitFor ([&]
                 { return ZARInstallerCheck::getRecordFile (installer).existsAsFile(); },
                 60000);
        first.reset();
    }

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
            if (which == downloadUnloadDuringHash)
            {
                // Moved into place whole, then read for its checksum: the unload comes at once.
                waitFor ([&]
                         { return installer.existsAsFile(); },
                         60000);
                const auto start = juce::Time::getMillisecondCounterHiRes();
                processor.reset();
                state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
                installer.deleteFile();
                continue;
            }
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
