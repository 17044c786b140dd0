#include "core/ZARFolders.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "reliability/ReliabilityHarness.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARChangelogWriter.h"
#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARThreadPoolManager.h"
#include "services/ZARUpdateSettings.h"
#include "services/issues/DownloadNewVersion.h"
#include "services/issues/InstallNewVersion.h"

#include "support/HostedPlugin.h"
#include "support/LogTail.h"
#include "support/MessageLoop.h"
#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedServerAddresses.h"
#include "support/ZARServicesTestProcessor.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <iostream>

namespace
{
using Reply = ZARLoopbackHttpServer::Reply;
using Behaviour = ZARLoopbackHttpServer::Behaviour;

constexpr const char* healthPath = "/api/v1/health";
constexpr const char* latestPath = "/api/v2/products/veloxen/versions/latest";
constexpr const char* eventsPath = "/api/v2/events";
constexpr const char* installerPath = "/installer.exe";

Reply pacedService (Behaviour behaviour, int chunkBytes, int intervalMs)
{
    auto reply = Reply::with (behaviour, 200, "{");
    reply.chunkBytes = chunkBytes;
    reply.chunkIntervalMs = intervalMs;
    reply.declareLength = false;
    return reply;
}

Reply hugeDeclaredLength()
{
    auto reply = Reply::with (Behaviour::stallBody, 200, "{");
    reply.declaredLength = 1000000000000; // a terabyte announced
    return reply;
}

// One way for a server to misbehave, and the line the plug-in writes about it.
struct ServerCase
{
    std::string name;
    std::function<Reply()> reply;
    const char* line;
};

std::string serviceCaseName (const ::testing::TestParamInfo<ServerCase>& info) { return info.param.name; }

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

bool waitForService (const std::function<bool()>& condition, int limitMs, const std::function<void()>& meanwhile = {})
{
    const auto deadline = nowMs() + limitMs;
    while (! condition() && nowMs() < deadline)
    {
        if (meanwhile)
            meanwhile();
        juce::Thread::sleep (2);
    }
    return condition();
}

// Nothing of an answer is kept: no changelog, installer or partial file, no long version text.
void expectNothingKept()
{
    const auto updates = ZARFolders::getUpdatesFolder();
    EXPECT_TRUE (updates.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*").isEmpty());
    EXPECT_TRUE (updates.findChildFiles (juce::File::findFiles, true, ".*").isEmpty());
    juce::XmlDocument settings (ZARFolders::getProductFile ("global.settings"));
    if (auto xml = settings.getDocumentElement())
    {
        for (const auto* key : { "LAST_KNOWN_VERSION", "LAST_FORCED_VERSION" })
            EXPECT_LE (xml->getStringAttribute (key).length(), 32) << key;
    }
}

void report (const std::string& name, double unloadMs)
{
    ::testing::Test::RecordProperty ("unload_ms", juce::String (unloadMs, 1).toStdString());
    std::cout << "[ unload   ] " << name << ": " << juce::String (unloadMs, 1) << " ms" << std::endl;
}
} // namespace

// The built plug-in, loaded as a host loads it, against a server that answers every endpoint (health,
// latest version, events) in one hostile way. The instance is unloaded while its requests are in flight.
class ReliabilityHostOnline : public ::testing::TestWithParam<ServerCase>
{
};

TEST_P (ReliabilityHostOnline, AnInstanceWithRequestsInFlightUnloadsAndKeepsNothing)
{
    const auto& c = GetParam();
    ZARFolders::getUpdatesFolder().deleteRecursively();

    ZARLoopbackHttpServer server;
    for (const auto* path : { healthPath, latestPath, eventsPath })
        server.route (path, c.reply());
    ZARScopedServerAddresses addresses (server.getBaseAddress());
    const LogTail log;

    juce::String error;
    auto instance = HostedPlugin::loadBuiltVst3 (44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (44100.0, 512);

    // Sound makes the session start, which sends the first event.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (1);
    const auto allAsked = [&server]
    { return server.countRequests (healthPath) > 0 && server.countRequests (latestPath) > 0 && server.countRequests (eventsPath) > 0; };
    EXPECT_TRUE (waitForService (allAsked, 20000, [&]
                                 {
                              Reliability::fillNoise (buffer, random);
                              instance->processBlock (buffer, midi);
                              MessageLoop::runFor (5); }));

    const auto start = nowMs();
    instance.reset();
    report (c.name, nowMs() - start);

    EXPECT_GE (log.count (c.line), 1) << log.text().substring (0, 4000);
    EXPECT_EQ (log.count ("still runs after its stop"), 0);
    expectNothingKept();
}

INSTANTIATE_TEST_SUITE_P (Servers, ReliabilityHostOnline,
                          ::testing::Values (ServerCase { "EndlessSlowAnswer", []
                                                          { return pacedService (Behaviour::endlessBody, 120, 1000); },
                                                          "status=EarlyTermination" },
                                             ServerCase { "NoAnswer", []
                                                          { return Reply::with (Behaviour::silence); },
                                                          "status=EarlyTermination" },
                                             ServerCase { "HugeDeclaredLength", hugeDeclaredLength, "refused an answer larger than 1048576 bytes" },
                                             ServerCase { "HugeBody", []
                                                          { return pacedService (Behaviour::endlessBody, 64 * 1024, 0); },
                                                          "refused an answer larger than 1048576 bytes" }),
                          serviceCaseName);

// The installer download, started as the Download button starts it, on a real instance whose update
// server misbehaves only in the download. Unloaded while the download runs.
class ReliabilityOnlineDownload : public ::testing::TestWithParam<ServerCase>
{
};

TEST_P (ReliabilityOnlineDownload, AnInstanceDownloadingUnloadsAndKeepsNothing)
{
    const auto& c = GetParam();
    ZARFolders::getUpdatesFolder().deleteRecursively();

    ZARLoopbackHttpServer server;
    server.route (healthPath, Reply::text (200, "ok"));
    const nlohmann::json answer { { "version", "1.0.6" },
                                  { "download_url_win", (server.getBaseAddress() + installerPath).toStdString() },
                                  { "download_sha256_win", juce::SHA256 ("MZ", 2).toHexString().toStdString() } };
    server.route (latestPath, Reply::text (404, "")); // the start-up check finds nothing
    server.route (installerPath, c.reply());
    ZARScopedServerAddresses addresses (server.getBaseAddress());
    const LogTail log;

    auto processor = std::make_unique<VeloxenAudioProcessor>();
    ASSERT_TRUE (waitForService ([&server]
                                 { return server.countRequests (latestPath) > 0; },
                                 20000));
    server.route (latestPath, Reply::text (200, answer.dump()));
    processor->getThreadPoolManager()->addJob (std::make_shared<ZARDownloadUpdateJob> (processor.get()), {}, {});
    EXPECT_TRUE (waitForService ([&server]
                                 { return server.countRequests (installerPath) > 0; },
                                 20000));
    juce::Thread::sleep (200); // inside the transfer

    const auto start = nowMs();
    processor.reset();
    report (c.name, nowMs() - start);

    EXPECT_GE (log.count (c.line), 1) << log.text().substring (0, 4000);
    EXPECT_EQ (log.count ("still runs after its stop"), 0);
    expectNothingKept();
}

INSTANTIATE_TEST_SUITE_P (Servers, ReliabilityOnlineDownload,
                          ::testing::Values (ServerCase { "NoAnswer", []
                                                          { return Reply::with (Behaviour::silence); },
                                                          "status=EarlyTermination" },
                                             ServerCase { "SlowerThanOneRead", []
                                                          { return pacedService (Behaviour::endlessBody, 1, 1000); },
                                                          "status=EarlyTermination" },
                                             ServerCase { "EndlessSlowAnswer", []
                                                          { return pacedService (Behaviour::endlessBody, 300, 1000); },
                                                          "status=EarlyTermination" },
                                             ServerCase { "HugeDeclaredLength", hugeDeclaredLength, "refused an answer larger than 536870912 bytes" }),
                          serviceCaseName);

// A job that goes on after the pools' stop wait has run out stays alive, and owned, until it ends: its
// thread keeps using it. The AddressSanitizer stage sees any use after free here.
TEST (ReliabilityJobs, AJobThatOutlivesTheStopWaitIsNeverFreedWhileItRuns)
{
    struct Stubborn : public ZARThreadPoolJobBase
    {
        Stubborn (std::atomic<bool>& s, std::atomic<bool>& e)
            : ZARThreadPoolJobBase ("Stubborn")
            , started (s)
            , ended (e) {}

        JobStatus runJob() override
        {
            started = true;
            while (! shouldExit())
                juce::Thread::sleep (1);
            // Goes on well past the wait, using its own members all along.
            for (int i = 0; i < 30; ++i)
            {
                scratch[(size_t) i] += i;
                juce::Thread::sleep (10);
            }
            ended = true;
            return jobHasFinished;
        }

        std::vector<int> scratch = std::vector<int> (64);
        std::atomic<bool>& started;
        std::atomic<bool>& ended;
    };

    ZARServicesTestProcessor processor;
    std::atomic<bool> started { false }, ended { false };
    std::weak_ptr<ZARThreadPoolJobBase> watched;
    {
        ZARThreadPoolManager pools (
            &processor, []
            { return 4; },
            50);
        {
            auto job = std::make_shared<Stubborn> (started, ended);
            watched = job;
            pools.addJob (job, {}, "NEVER_POSTED");
        }
        ASSERT_TRUE (waitForService ([&started]
                                     { return started.load(); },
                                     10000));

        pools.removeAllJobs();
        EXPECT_FALSE (ended.load());
        EXPECT_FALSE (watched.expired());
        EXPECT_EQ (pools.getNumTrackedJobs(), 1);

        pools.waitForRunningJobs();
        EXPECT_TRUE (ended.load());
    }
    EXPECT_TRUE (watched.expired());
}

namespace
{
// A real instance whose start-up check the server answers with this JSON; returned once the check has
// queued its update issue (null when it queued none in time).
struct CheckedInstance
{
    std::unique_ptr<VeloxenAudioProcessor> processor;
    std::shared_ptr<ZARIssues::IssueBase> offer;
};

CheckedInstance loadAndCheck (ZARLoopbackHttpServer& server, const nlohmann::json& answer)
{
    server.route (latestPath, Reply::text (200, answer.dump()));
    CheckedInstance instance { std::make_unique<VeloxenAudioProcessor>(), nullptr };
    waitForService ([&instance]
                    {
                        for (const auto& issue : instance.processor->getActionableIssueManager()->getIssues())
                            if (issue->isUpdateIssue())
                                instance.offer = issue;
                        return instance.offer != nullptr; },
                    20000);
    return instance;
}

// The instance is gone, and no job of it was left running past the pools' stop.
void unload (CheckedInstance& instance, const LogTail& log, const std::string& name)
{
    const auto start = nowMs();
    instance.processor.reset();
    report (name, nowMs() - start);
    EXPECT_EQ (log.count ("still runs after its stop"), 0);
}

juce::MemoryBlock readAll (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

struct ZARReliabilityUpdateTest : public ::testing::Test
{
    ZARReliabilityUpdateTest()
    {
        ZARFolders::getUpdatesFolder().deleteRecursively();
        ZARFolders::getProductFile ("global.settings").deleteFile();
        server.route (healthPath, Reply::text (200, "ok"));
    }

    ~ZARReliabilityUpdateTest() override { ZARFolders::getUpdatesFolder().deleteRecursively(); }

    ZARLoopbackHttpServer server;
    ZARScopedServerAddresses addresses { server.getBaseAddress() };
};
} // namespace

// Changelogs with line breaks land byte for byte, CR LF for every break.
TEST_F (ZARReliabilityUpdateTest, ChangelogsWithLineBreaksAreWrittenByteForByte)
{
    for (const int size : { 1000, 200 * 1000 })
    {
        SCOPED_TRACE (size);
        std::string sent, expected;
        for (int i = 0; (int) sent.size() < size; ++i)
        {
            const auto line = std::string (40, (char) ('a' + i % 26));
            sent += line + "\n";
            expected += line + "\r\n";
        }
        const LogTail log;
        auto instance = loadAndCheck (server, { { "version", "1.0.6" }, { "changelog", sent } });
        ASSERT_NE (std::dynamic_pointer_cast<ZARIssues::DownloadNewVersion> (instance.offer), nullptr);
        unload (instance, log, "changelog " + std::to_string (size));

        EXPECT_EQ (readAll (ZARFolders::getChangelogFile ("1.0.6")), juce::MemoryBlock (expected.data(), expected.size()));
        EXPECT_EQ (log.count ("Update check"), 0) << log.text().substring (0, 2000);
    }
}

// 262,144 line breaks pass the cap only once written as CR LF: refused at once, so an unload right after
// the check has asked does not wait for a conversion.
TEST_F (ZARReliabilityUpdateTest, AChangelogOfLineBreaksOnlyIsRefusedAndTheUnloadDoesNotWaitForIt)
{
    server.route (latestPath, Reply::text (200, nlohmann::json ({ { "version", "1.0.6" }, { "changelog", std::string (262144, '\n') } }).dump()));
    const LogTail log;
    CheckedInstance instance { std::make_unique<VeloxenAudioProcessor>(), nullptr };
    ASSERT_TRUE (waitForService ([this]
                                 { return server.countRequests (latestPath) > 0; },
                                 20000));
    unload (instance, log, "line breaks only");

    const auto changelog = ZARFolders::getChangelogFile ("1.0.6");
    EXPECT_TRUE (! changelog.exists() || changelog.getSize() <= (juce::int64) ZARChangelogWriter::maxBytes);
    // Either the check refused the changelog, or the unload ended its request first; the ping may end early too.
    int updateRequestsEnded = 0;
    for (const auto& line : log.lines())
        if (line.contains ("[Update Request") && line.contains ("status=EarlyTermination"))
            ++updateRequestsEnded;
    EXPECT_EQ (log.count ("Update check refused a changelog of 524288 bytes") + updateRequestsEnded, 1) << log.text().substring (0, 2000);
}

// A verified installer is read once: later instances trust its record while size and time hold. Each
// instance offers the install and unloads at once. The content is changed behind the record's back, so
// an instance that read the file again would offer the download instead.
TEST_F (ZARReliabilityUpdateTest, AVerifiedInstallerIsNotReadAgainByLaterInstances)
{
    const juce::MemoryBlock zeros ((size_t) 64 << 20, true);
    const auto installer = getInstallerFile ("1.0.6");
    installer.getParentDirectory().createDirectory();
    ASSERT_TRUE (installer.replaceWithData (zeros.getData(), zeros.getSize()));
    const nlohmann::json answer { { "version", "1.0.6" }, { "changelog", "x" }, { "download_sha256_win", juce::SHA256 (zeros).toHexString().toStdString() } };

    for (int load = 0; load < 3; ++load)
    {
        SCOPED_TRACE (load);
        const LogTail log;
        auto instance = loadAndCheck (server, answer);
        EXPECT_NE (std::dynamic_pointer_cast<ZARIssues::InstallNewVersion> (instance.offer), nullptr);
        unload (instance, log, "verified installer, load " + std::to_string (load));
        EXPECT_TRUE (installer.getSiblingFile (installer.getFileName() + ".verified").existsAsFile());

        const auto verifiedAt = installer.getLastModificationTime();
        {
            juce::FileOutputStream out (installer);
            ASSERT_TRUE (out.setPosition (1000 + load));
            out.writeByte ('x');
        }
        installer.setLastModificationTime (verifiedAt);
    }
    EXPECT_EQ (installer.getSize(), (juce::int64) zeros.getSize());
}

// Three versions announced one after another leave only the newest one's folder.
TEST_F (ZARReliabilityUpdateTest, ThreeAnnouncedVersionsLeaveOnlyTheNewestFolder)
{
    for (const auto* version : { "1.0.5", "1.0.6", "1.0.7" })
    {
        SCOPED_TRACE (version);
        getInstallerFile (version).create();
        const LogTail log;
        auto instance = loadAndCheck (server, { { "version", version }, { "changelog", "x" } });
        EXPECT_NE (std::dynamic_pointer_cast<ZARIssues::DownloadNewVersion> (instance.offer), nullptr);
        unload (instance, log, std::string ("announced ") + version);
        EXPECT_EQ (log.count ("Update check"), 0) << log.text().substring (0, 2000);
    }

    const auto left = ZARFolders::getUpdatesFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (left.size(), 1);
    EXPECT_EQ (left[0].getFileName(), "1.0.7");
}

// An installer just downloaded is being checked when the instance goes: the check stops, the installer
// stays unverified (no record), and nothing is offered.
TEST_F (ZARReliabilityUpdateTest, AnUnloadDuringTheChecksumOfAFreshDownloadIsPrompt)
{
    Reply installerReply;
    installerReply.body = juce::MemoryBlock ((size_t) 128 << 20, true);
    server.route (installerPath, installerReply);
    server.route (latestPath, Reply::text (404, ""));
    const nlohmann::json answer { { "version", "1.0.6" },
                                  { "download_url_win", (server.getBaseAddress() + installerPath).toStdString() },
                                  { "download_sha256_win", juce::SHA256 ("MZ", 2).toHexString().toStdString() } };
    const LogTail log;

    CheckedInstance instance { std::make_unique<VeloxenAudioProcessor>(), nullptr };
    ASSERT_TRUE (waitForService ([this]
                                 { return server.countRequests (latestPath) > 0; },
                                 20000));
    server.route (latestPath, Reply::text (200, answer.dump()));
    instance.processor->getThreadPoolManager()->addJob (std::make_shared<ZARDownloadUpdateJob> (instance.processor.get()), {}, {});

    // The download moves into place, then the check reads it.
    const auto installer = getInstallerFile ("1.0.6");
    ASSERT_TRUE (waitForService ([&installer]
                                 { return installer.existsAsFile(); },
                                 20000));
    unload (instance, log, "unload during the checksum");

    EXPECT_EQ (log.count ("Update download stopped before the installer was verified"), 1) << log.text().substring (0, 3000);
    EXPECT_EQ (log.count ("does not match its checksum"), 0);
    EXPECT_FALSE (installer.getSiblingFile (installer.getFileName() + ".verified").exists());
}
