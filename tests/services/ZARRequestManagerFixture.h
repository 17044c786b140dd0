/*
 * Wires a request manager, an issue queue and thread pools to one test processor and points the
 * server addresses at a local HTTP server. A test makes a request by letter, hands it to the
 * manager, waits until the pools no longer run it, then calls the timer callback itself and reads
 * the recorded messages. Reading empties the record, so each read shows what came since the one
 * before. The order of the members sets the order of construction and destruction, and several of
 * them depend on it.
 */
#pragma once

#include "services/ZARActionableIssueManager.h"
#include "services/ZARCheckForUpdateRequest.h"
#include "services/ZARDownloadRequest.h"
#include "services/ZAREventRequest.h"
#include "services/ZARPingTestRequest.h"
#include "services/ZARRequestManager.h"
#include "services/ZARThreadPoolManager.h"

#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARRecordingMessageBus.h"
#include "support/ZARScopedServerAddresses.h"
#include "support/ZARServicesTestProcessor.h"

#include <gtest/gtest.h>

namespace ZARRequestManagerTesting
{
using Reply = ZARLoopbackHttpServer::Reply;
using Behaviour = ZARLoopbackHttpServer::Behaviour;

// A request that runs on its pool until released, and says nothing about the network.
class HeldRequest : public ZARRequestBase
{
public:
    explicit HeldRequest (ZARProcessorInterface* processorInterface)
        : ZARRequestBase ("Held Request", processorInterface)
    {
        requestType = (int) ZARRequestType::Custom;
    }

    ZARRequestResponse performCustomRequest() override
    {
        // Wakes about every millisecond to look for a stop request, so shutting down the pool does
        // not hang on a request nobody released.
        while (! release.wait (1))
            if (isStopRequestedOnThisThread())
                break;
        return { ZARRequestStatus::Unknown, std::nullopt };
    }

    // Manual reset: once signalled it stays set.
    juce::WaitableEvent release { true };
};

// Real pools, issue queue and request manager against a loopback server; the tick is driven by hand.
struct RequestManagerFixture : public ::testing::Test
{
    // Runs after all members are built. That is why the managers can take the processor's address
    // in their initialisers while the processor's pointers back to them are filled in here.
    RequestManagerFixture()
    {
        processor.messageManager = &bus;
        processor.requestManager = &requests;
        processor.threadPoolManager = &pools;
        processor.issueManager = &issues;
        server.route ("/api/v1/health", Reply::text (200, "ok"));
        server.route ("/api/v2/events", Reply::text (200, "{}"));
    }

    // Each call gives a new object. 'd' has no case of its own: it, like any letter not listed,
    // falls through to the download.
    std::shared_ptr<ZARRequestBase> make (char kind)
    {
        switch (kind)
        {
            case 'p':
                return std::make_shared<ZARPingTestRequest> (&processor);
            case 'e':
                return std::make_shared<ZAREventRequest> (&processor, "test_event", nlohmann::json::object());
            case 'u':
                return std::make_shared<ZARCheckForUpdateRequest> (&processor);
            case 'h':
                return std::make_shared<HeldRequest> (&processor);
            default:
                break;
        }
        auto download = std::make_shared<ZARDownloadRequest> (&processor);
        download->initialize (server.getBaseAddress() + "/installer.bin", "Installer", folder.getChildFile ("installer.bin"));
        return download;
    }

    // Generous bound: a finished job leaves its pool at once, but the machine may be busy.
    bool waitUntilDone (const std::shared_ptr<ZARRequestBase>& request)
    {
        for (int i = 0; i < 20000 && pools.isJobRunning (request); ++i)
            juce::Thread::sleep (1);
        return ! pools.isJobRunning (request);
    }

    // Takes the whole record even when an id is given, so posts that do not match are dropped and
    // a later call will not find them.
    std::vector<ZARRecordingMessageBus::Post> posts (const juce::String& id = {})
    {
        std::vector<ZARRecordingMessageBus::Post> matching;
        for (auto& post : bus.take())
            if (id.isEmpty() || post.id == id)
                matching.push_back (post);
        return matching;
    }

    std::vector<std::string> ids()
    {
        std::vector<std::string> result;
        for (const auto& post : posts())
            result.push_back (post.id.toStdString());
        return result;
    }

    ~RequestManagerFixture() override { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veloxen-requests-", "", false);
    ZARLoopbackHttpServer server;
    // Reads the server's address, so it has to be declared after the server.
    ZARScopedServerAddresses addresses { server.getBaseAddress() };
    ZARRecordingMessageBus bus;
    ZARServicesTestProcessor processor;
    ZARActionableIssueManager issues { &processor };
    // Declared before requests, whose callback writes here, so the vector outlives the manager.
    std::vector<bool> ticking; // every switch of the tick, in order
    ZARRequestManager requests { &processor, [this] (bool running)
                                 { ticking.push_back (running); } };
    ZARThreadPoolManager pools { &processor }; // stopped first, so no request reports to a manager that is gone
};
} // namespace ZARRequestManagerTesting
