#pragma once

#include "core/ZARProcessorAccess.h"
#include "core/ZARThreadSafeTimer.h"
#include "services/ZARThreadPoolManagerInterface.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>

// Owns the six job pools of an instance. A pool is made by the first job of its type and deleted by the
// first timer tick that finds it idle; the timer also drops finished jobs and posts their finish messages.
class ZARThreadPoolManager : public ZARThreadPoolManagerInterface,
                             public ZARProcessorAccess,
                             public ZARThreadSafeTimer
{
public:
    // Tells how many logical processors the machine has; tests pose other machines through it.
    using ProcessorCount = std::function<int()>;

    // stopWaitMs: how long removeAllJobs waits for running jobs; tests shorten it.
    explicit ZARThreadPoolManager (ZARProcessorInterface* processorInterface, ProcessorCount processorCount = {}, int stopWaitMs = stopTimeoutMs);
    ~ZARThreadPoolManager() override;

    void addJob (std::shared_ptr<ZARThreadPoolJobBase> job, const juce::String& startMessage, const juce::String& finishMessage) override;
    // Asks every pool to stop at once, then waits for all of them together, at most stopWaitMs. A job that
    // is still running afterwards stays tracked, so it is never freed under its thread.
    void removeAllJobs() override;
    bool isJobRunning (const std::shared_ptr<ZARThreadPoolJobBase>& job) override;
    void removeJobs (ZARThreadPoolType type, const std::vector<std::shared_ptr<ZARThreadPoolJobBase>>& jobs, int timeoutMs) override;

    // Runs every tickIntervalMs on the message thread; public so tests can drive the tick themselves.
    void timerCallback() override;

    // Primary Action keeps at least four threads for the user's own actions; no pool takes more than eight.
    static int getThreadCount (ZARThreadPoolType type, int numLogicalProcessors);

    // Threads of the pool of that type, 0 while it has no pool.
    int getPoolThreadCount (ZARThreadPoolType type);
    int getNumTrackedJobs();

    // Waits, however long it takes, until no pool runs a job: tear-down must not free what a job still
    // uses, nor let a pool kill a thread. Every job here stops within moments of being asked to.
    void waitForRunningJobs();

    static constexpr int stopTimeoutMs = 5500;
    static constexpr int tickIntervalMs = 100;

private:
    static constexpr size_t numPools = (size_t) ZARThreadPoolType::numTypes;

    std::array<juce::ThreadPool*, numPools> getExistingPools();
    void postBusMessage (const juce::String& id);

    bool anyPoolHasJobs();

    ProcessorCount processorCount;
    const int stopWaitMs;
    std::array<std::unique_ptr<juce::ThreadPool>, numPools> pools;
};
