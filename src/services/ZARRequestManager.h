#pragma once

#include "core/ZARProcessorAccess.h"
#include "core/ZARThreadSafeTimer.h"
#include "services/ZARRequestManagerInterface.h"

#include <juce_events/juce_events.h>

#include <functional>

// Starts requests on their pools, announces network activity on the bus, and keeps the instance's view
// of connectivity from what requests report, raising and clearing the two connectivity issues.
class ZARRequestManager : public ZARRequestManagerInterface,
                          public ZARThreadSafeTimer,
                          public ZARProcessorAccess
{
public:
    // Switches the tick on (true) or off; tests pass one and drive timerCallback themselves.
    using TickSwitch = std::function<void (bool running)>;

    explicit ZARRequestManager (ZARProcessorInterface* processorInterface, TickSwitch tickSwitch = {});
    ~ZARRequestManager() override;

    std::shared_ptr<ZARRequestBase> addRequest (std::shared_ptr<ZARRequestBase> request) override;
    void resumeHeldRequests() override;
    bool isNetworkConnected() override;
    bool isNetworkStateKnown() override;
    void updateNetworkState (ZARRequestBase& request, const ZARRequestResponse& response) override;

    // The tick on the message thread: drops the requests their pool has let go of.
    void timerCallback() override;

    static constexpr int tickIntervalMs = 100;

private:
    void _startRequest (std::shared_ptr<ZARRequestBase> request);
    void _setTicking (bool running);
    void _post (const juce::String& id, const juce::var& value = {});
    void _logPendingCount();
    void _clearConnectivityIssues();
    void _raiseConnectivityIssue (bool maintenance);

    TickSwitch tickSwitch;

    bool networkConnected = false;
    bool networkStateKnown = false;
    juce::CriticalSection networkLock; // guards the two flags; taken before the issue queue's and the bus's locks
};
