/*
 * Gives the update tests a processor whose settings, issue queue, message bus and request manager
 * are members a test can inspect, with a loopback server to answer requests. The constructor puts
 * the addresses of these members into the pointers of the base class, and code under test reaches
 * them from there. The order of the members carries the set-up: server first, then the wipe of old
 * data, then the server's address, then the settings. Issues go through a queue that notes the
 * flags of each offer before passing it to the real one.
 */
#pragma once

#include "core/ZARFolders.h"
#include "core/ZARGlobalInfo.h"
#include "services/ZARActionableIssueManager.h"
#include "services/ZARUpdateSettings.h"

#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARRecordingMessageBus.h"
#include "support/ZARScopedServerAddresses.h"
#include "support/ZARServicesTestProcessor.h"
#include "support/ZARTestRequestManager.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>
#include <nlohmann/json.hpp>

#include <mutex>

// The real queue, remembering how each issue was offered to it.
class ZARRecordingIssueManager : public ZARActionableIssueManager
{
public:
    using ZARActionableIssueManager::ZARActionableIssueManager;

    struct Added
    {
        std::shared_ptr<ZARIssues::IssueBase> issue;
        bool show, notify;
    };

    void addIssue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show, bool notify) override
    {
        {
            // The lock covers the record alone and is released before the base class runs. The
            // mutex is not recursive, so holding it during that call would deadlock if the call
            // led back here.
            const std::lock_guard<std::mutex> guard (mutex);
            added.push_back ({ issue, show, notify });
        }
        ZARActionableIssueManager::addIssue (issue, show, notify);
    }

    std::vector<Added> takeAdded()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // The exchange leaves an empty list behind, so the next call returns only issues added
        // after this one.
        return std::exchange (added, {});
    }

private:
    std::mutex mutex;
    std::vector<Added> added;
};

// The update flow's surroundings: real settings and issue queue in the test run's data folder (cleared
// first), a recording bus, and a loopback API server the update request is pointed at.
class ZARUpdateRig : public ZARServicesTestProcessor
{
public:
    static constexpr const char* latestPath = "/api/v2/products/veloxen/versions/latest";

    // The body runs after the members are built. The settings and the issue queue therefore
    // receive this processor before the pointers below are set.
    ZARUpdateRig()
    {
        globalInfo = &settings;
        messageManager = &bus;
        issueManager = &issues;
        requestManager = &requests;
    }

    ~ZARUpdateRig() override { wipeDataFolder(); }

    // Answers the update request with this JSON object.
    void answer (const nlohmann::json& body, int status = 200) { server.route (latestPath, ZARLoopbackHttpServer::Reply::text (status, body.dump())); }

    static juce::File updates() { return ZARFolders::getUpdatesFolder(); }

    // The fallback text keeps a missing key apart from a stored "0.0.0".
    juce::String setting (const char* key) { return settings.getProperty (key, "<absent>").toString(); }

    std::vector<std::shared_ptr<ZARIssues::IssueBase>> queued()
    {
        const auto queue = issues.getIssues();
        return { queue.begin(), queue.end() };
    }

    template <typename Issue>
    std::shared_ptr<Issue> onlyQueued()
    {
        const auto all = queued();
        return all.size() == 1 ? std::dynamic_pointer_cast<Issue> (all.front()) : nullptr;
    }

    // The one issue added since the last look, offered with these flags, as the expected class (else null).
    template <typename Issue>
    std::shared_ptr<Issue> takeOnlyAdded (bool show, bool notify)
    {
        const auto added = issues.takeAdded();
        EXPECT_EQ (added.size(), 1u);
        // A failed EXPECT does not leave the function, so this return protects the access to the
        // first element.
        if (added.size() != 1)
            return nullptr;
        EXPECT_EQ (added[0].show, show);
        EXPECT_EQ (added[0].notify, notify);
        return std::dynamic_pointer_cast<Issue> (added[0].issue);
    }

    static juce::String sha256Of (const juce::String& text)
    {
        // Hashes the UTF-8 bytes without the terminating zero, which matches a file or reply
        // holding just this text.
        return juce::SHA256 (text.toRawUTF8(), (size_t) text.getNumBytesAsUTF8()).toHexString();
    }

    static constexpr const char* installerBytes = "MZ pretend installer";

    juce::StringArray postedIds()
    {
        juce::StringArray ids;
        for (const auto& post : bus.take())
            ids.add (post.id);
        return ids;
    }

    ZARLoopbackHttpServer server;

private:
    static bool wipeDataFolder()
    {
        ZARFolders::getUpdatesFolder().deleteRecursively();
        ZARFolders::getProductFile ("global.settings").deleteFile();
        return true;
    }

    // The bool exists so that the wipe runs as a member initialiser. Members are built in the
    // order they are declared, so moving this below the settings would let them load what an
    // earlier test had stored.
    const bool wiped = wipeDataFolder(); // before the settings load

public:
    // Needs the address of the server, which is declared further up and therefore already built.
    ZARScopedServerAddresses addresses { server.getBaseAddress() };
    ZARGlobalInfo settings { this };
    ZARRecordingMessageBus bus;
    ZARRecordingIssueManager issues { this };
    ZARTestRequestManager requests;
};
