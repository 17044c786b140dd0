#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARProcessorAccess.h"
#include "core/ZARThreadSafeTimer.h"
#include "services/ZARAnalyticsInbox.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "services/ZARNewSessionFunnel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <memory>
#include <utility>

// Sends usage events and runs the instance's new-session funnel. Everything but the two reporting paths
// from other threads (audio seconds, parameter gestures) runs on the message thread; those two only leave
// their report in the inbox, and the message thread folds it in.
class ZARAnalyticsManager : public ZARAnalyticsManagerInterface,
                            public ZARProcessorAccess,
                            public ZARMessageListener,
                            private juce::AudioProcessorParameter::Listener,
                            private ZARThreadSafeTimer
{
public:
    explicit ZARAnalyticsManager (ZARProcessorInterface* processorInterface);
    ~ZARAnalyticsManager() override;

    // Stops the fold and the running funnel's ticks, waiting for one in flight; for tear-down.
    void stopTicking();

    void sendEvent (std::string_view eventName, nlohmann::json properties) override;
    nlohmann::json& getSessionProperties() override { return sessionProperties; }
    void endNewSessionFunnel (ZARFunnelExitPoint exitPoint) override;
    void registerActivity (int kind) override;
    void trackUiEvent (std::string_view name, nlohmann::json properties) override;
    void addAudioGeneratedTime (float seconds) override;
    void incrementSessionCounter (int kind) override;

    void messageReceived (const ZARMessage* message) override;

    bool isNewSessionFunnelRunning() const { return newSessionFunnel != nullptr; }
    std::shared_ptr<ZARNewSessionFunnel> getNewSessionFunnel() const { return newSessionFunnel; }

    // Message thread: takes what other threads reported, starting the funnel when the session is new.
    // Runs on the manager's own tick and before every funnel tick.
    void foldPendingReports();

    // Wall-clock milliseconds for this manager's funnels; tests give their own.
    void setClock (ZARNewSessionFunnel::Clock newClock) { clock = std::move (newClock); }

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void timerCallback() override { foldPendingReports(); }

    // A kind and the funnel counter it feeds; kinds not listed are activity only.
    using CountedKind = std::pair<int, int32_t ZARNewSessionFunnel::*>;
    void recordActivity (int kind, std::initializer_list<CountedKind> countedKinds);

    ZARNewSessionFunnel* getFunnel();
    bool isSessionNew() const;
    void refreshAudioTarget();
    void markActivity (ZARNewSessionFunnel& funnel) { funnel.lastActivityMs = funnel.now(); }

    std::shared_ptr<ZARNewSessionFunnel> newSessionFunnel;
    nlohmann::json sessionProperties;
    ZARAnalyticsInbox inbox;
    ZARNewSessionFunnel::Clock clock;
};
