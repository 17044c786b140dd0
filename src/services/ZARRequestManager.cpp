/*
 * Each request sits in activeRequests under its data string from addRequest until timerCallback
 * finds that its pool has let it go. Connectivity takes a separate path: updateNetworkState turns
 * a response into a verdict and acts on it when it differs from the last one. requestLock covers
 * the tables and networkLock the two flags; both stay held while messages are posted, so a
 * listener running on the posting thread relies on them being re-entrant.
 */
#include "services/ZARRequestManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogMessage.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARThreadPoolManagerInterface.h"
#include "services/issues/ConnectionFailed.h"
#include "services/issues/MaintenanceMode.h"

#include <optional>

namespace
{
constexpr int managerTraceLevel = 0, managerDebugLevel = 1;

// What a response says about the servers: reachable, unreachable, or nothing (empty).
std::optional<bool> judgeReachable (const ZARRequestResponse& response)
{
    const bool maintenance = response.httpCode == 503;
    // A server that answers with an error is still reachable: BadStatus with 404 gives true, with
    // 503 false.
    switch (response.status)
    {
        case ZARRequestStatus::Success:
        case ZARRequestStatus::JSONParseFailure:
            return true;
        case ZARRequestStatus::BadStatus:
            return ! maintenance;
        case ZARRequestStatus::NetworkFailure:
            return false;
        // Outcomes such as EarlyTermination or FileFailure say nothing about the servers, so
        // without a 503 the verdict stays empty.
        default:
            break;
    }
    return maintenance ? std::optional<bool> (false) : std::nullopt;
}
} // namespace

ZARRequestManager::ZARRequestManager (ZARProcessorInterface* processorInterface, TickSwitch tickSwitchToUse)
    : ZARProcessorAccess (processorInterface)
    , tickSwitch (std::move (tickSwitchToUse))
{
    ZARLifecycleJournal::record ("+ZARRequestManager");
}

ZARRequestManager::~ZARRequestManager()
{
    ZARLifecycleJournal::record ("-ZARRequestManager");
    // Stopped before the lock is taken: a tick in progress needs requestLock, so waiting for it
    // with the lock held could deadlock.
    stopTimerAndWait();

    const juce::ScopedLock scope (requestLock);
    activeRequests.clear();
    heldRequests.clear();
}

std::shared_ptr<ZARRequestBase> ZARRequestManager::addRequest (std::shared_ptr<ZARRequestBase> request)
{
    if (request == nullptr)
        return nullptr;

    const juce::ScopedLock scope (requestLock);
    const juce::String dataString (request->getDataString());

    // A request whose data string is already queued is dropped without being started and the
    // queued one is returned, so callers have to go on with the returned pointer, not the one they
    // passed in.
    if (const auto queued = activeRequests.find (dataString); queued != activeRequests.end())
    {
        processor->log().setLevel (managerDebugLevel).appendText ("Request ignored due to matching data string: " + dataString);
        return queued->second;
    }

    // Stored before the start, because _startRequest recognises the first request by a table size
    // of 1.
    activeRequests[dataString] = request;
    processor->log().setLevel (managerTraceLevel).appendText (request->_getLogPrefix() + "added to request manager queue");

    request->onAddedToQueue();
    _startRequest (request);
    _logPendingCount();
    return request;
}

void ZARRequestManager::_startRequest (std::shared_ptr<ZARRequestBase> request)
{
    const juce::ScopedLock scope (requestLock);

    // Background traffic (usage events) is not worth announcing, nor is a request joining others.
    if (! request->isSilentRequest() && activeRequests.size() == 1)
        _post ("NETWORKING_REQUESTS_STARTED");

    if (auto* pools = processor->getThreadPoolManager())
        pools->addJob (request, {}, {});

    _setTicking (true);
}

void ZARRequestManager::resumeHeldRequests()
{
    const juce::ScopedLock scope (requestLock);
    for (const auto& [dataString, request] : heldRequests)
        _startRequest (request);
    // Cleared last: timerCallback skips entries found in heldRequests, so only from here on can
    // these leave activeRequests.
    heldRequests.clear();
}

void ZARRequestManager::timerCallback()
{
    const juce::ScopedLock scope (requestLock);
    auto* pools = processor->getThreadPoolManager();

    // Keys first: a listener of a message posted here may add a request, which would move the entries.
    std::vector<juce::String> dataStrings;
    for (const auto& entry : activeRequests)
        dataStrings.push_back (entry.first);

    for (const auto& dataString : dataStrings)
    {
        const auto entry = activeRequests.find (dataString);
        if (entry == activeRequests.end())
            continue;

        // A copy of the pointer, not a reference, because the log line below still uses the
        // request after its entry is erased.
        const auto request = entry->second;
        // isJobRunning is also true for a job still waiting in its pool, so a queued request is
        // not mistaken for a finished one.
        if ((pools != nullptr && pools->isJobRunning (request)) || heldRequests.count (dataString) != 0)
            continue;

        _post ("REQUEST_FINISHED", request->requestId);
        activeRequests.erase (dataString);
        processor->log().setLevel (managerTraceLevel).appendText (request->_getLogPrefix() + "removed from request manager queue");
        _logPendingCount();
    }

    if (activeRequests.empty())
    {
        // The tick stops before the message goes out. A listener that adds a request at once
        // switches it on again; in the reverse order that new request would be left without a tick
        // to remove it.
        _setTicking (false);
        _post ("ALL_NETWORKING_REQUESTS_COMPLETED");
    }
}

bool ZARRequestManager::isNetworkConnected()
{
    const juce::ScopedLock scope (networkLock);
    return networkConnected;
}

bool ZARRequestManager::isNetworkStateKnown()
{
    const juce::ScopedLock scope (networkLock);
    return networkStateKnown;
}

void ZARRequestManager::updateNetworkState (ZARRequestBase& request, const ZARRequestResponse& response)
{
    if (! request.affectsNetworkState)
        return;

    const auto reachable = judgeReachable (response);
    if (! reachable.has_value())
        return;

    // Held while the issues and the message follow, so verdicts from several threads apply in order.
    const juce::ScopedLock scope (networkLock);
    // networkConnected starts out false, so networkStateKnown is what lets a first failure
    // through: it posts NETWORK_CONNECTION_LOST, and a second failure in a row ends here.
    if (networkStateKnown && networkConnected == *reachable)
        return;

    networkStateKnown = true;
    networkConnected = *reachable;

    if (*reachable)
    {
        _clearConnectivityIssues();
        _post ("NETWORK_CONNECTION_GAINED");
        return;
    }

    // Suppression covers the issue alone; the flags and the message still follow the verdict.
    if (! request.suppressNetworkIssue)
        _raiseConnectivityIssue (response.httpCode == 503);
    _post ("NETWORK_CONNECTION_LOST");
}

void ZARRequestManager::_clearConnectivityIssues()
{
    auto* issues = processor->getActionableIssueManager();
    if (issues == nullptr)
        return;

    // Holds its own copy of the list, so removeIssue can change the manager's list while these
    // loops run.
    const auto queued = issues->getIssues();
    for (const auto& issue : queued)
        if (dynamic_cast<ZARIssues::ConnectionFailed*> (issue.get()) != nullptr)
            issues->removeIssue (issue);
    for (const auto& issue : queued)
        if (dynamic_cast<ZARIssues::MaintenanceMode*> (issue.get()) != nullptr)
            issues->removeIssue (issue);
}

void ZARRequestManager::_raiseConnectivityIssue (bool maintenance)
{
    auto* issues = processor->getActionableIssueManager();
    if (issues == nullptr)
        return;

    if (maintenance)
        issues->addIssue (std::make_shared<ZARIssues::MaintenanceMode> (processor), true, true);
    else
        issues->addIssue (std::make_shared<ZARIssues::ConnectionFailed> (processor), true, true);
}

void ZARRequestManager::_setTicking (bool running)
{
    if (tickSwitch)
        tickSwitch (running);
    else if (running)
        startTimer (tickIntervalMs);
    else
        stopTimer();
}

void ZARRequestManager::_post (const juce::String& id, const juce::var& value)
{
    if (auto* bus = processor->getMessageManager())
        bus->postMessage (id, value);
}

void ZARRequestManager::_logPendingCount()
{
    const auto pending = (int) (heldRequests.size() + activeRequests.size());
    processor->log().setLevel (managerTraceLevel).appendText ("requests not yet processed: " + juce::String (pending));
}
