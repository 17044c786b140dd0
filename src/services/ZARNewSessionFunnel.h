#pragma once

#include "core/ZARThreadSafeTimer.h"
#include "services/ZARFunnelBase.h"

#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

// Follows a fresh instance from its first activity until the user stops working with it. Lives and ticks
// on the message thread only; the analytics manager hands it what other threads reported.
class ZARNewSessionFunnel : public ZARFunnelBase,
                            public std::enable_shared_from_this<ZARNewSessionFunnel>,
                            private ZARThreadSafeTimer
{
public:
    using Clock = std::function<int64_t()>;

    explicit ZARNewSessionFunnel (ZARProcessorInterface* processorInterface);
    ~ZARNewSessionFunnel() override;

    void start() override;
    void end() override;

    // Wall-clock milliseconds since 1970; tests give their own.
    void setClock (Clock newClock) { clock = std::move (newClock); }
    int64_t now() const { return clock(); }
    // Runs at the start of every tick, before the inactivity check, so reports still in flight count.
    void setBeforeTick (std::function<void()> callback) { beforeTick = std::move (callback); }

    void timerCallback() override;
    bool isTicking() const { return isTimerRunning(); }
    // For an owner that lets go without ending: no further tick may reach it.
    void stopTicking();
    nlohmann::json createSessionProperties();

    int32_t searchesTriggered = 0;
    int32_t presetsSaved = 0;
    int32_t presetsLoaded = 0;
    int32_t parameterEdits = 0;
    int32_t macroEdits = 0;
    int32_t modulationsCreated = 0;
    int32_t depthModulationsCreated = 0;
    int32_t timerIntervalMs = 1000;
    int32_t inactivityLimitEditorOpenMs = 300000;
    int32_t inactivityLimitEditorClosedMs = 120000;
    int64_t lastActivityMs = 0;
    float audioUiOpenSeconds = 0.0f;
    float audioUiClosedSeconds = 0.0f;
    float audioPreviewingSeconds = 0.0f;
    float uiOpenSeconds = 0.0f;
    float uiClosedSeconds = 0.0f;
    int64_t lastTickMs = 0;

private:
    bool isEditorOpen() const;

    Clock clock;
    std::function<void()> beforeTick;
};
