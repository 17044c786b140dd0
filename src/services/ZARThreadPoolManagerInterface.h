#pragma once

#include "services/ZARThreadPoolJobBase.h"

#include <memory>
#include <vector>

// The job pools as the rest of the system sees them. Holders may keep a weak reference to it.
class ZARThreadPoolManagerInterface
{
public:
    // A job the manager keeps alive until no pool holds it, and the bus message posted then.
    struct TrackedJob
    {
        std::shared_ptr<ZARThreadPoolJobBase> job;
        juce::String finishMessage;
    };

    virtual ~ZARThreadPoolManagerInterface() = default;

    virtual void addJob (std::shared_ptr<ZARThreadPoolJobBase> job, const juce::String& startMessage, const juce::String& finishMessage) = 0;
    virtual void removeAllJobs() = 0;
    virtual bool isJobRunning (const std::shared_ptr<ZARThreadPoolJobBase>& job) = 0;
    virtual void removeJobs (ZARThreadPoolType type, const std::vector<std::shared_ptr<ZARThreadPoolJobBase>>& jobs, int timeoutMs) = 0;

    // True while a pool thread executes an update download; a job that only waits in its queue does not count.
    bool isUpdateDownloadInProgress();

protected:
    juce::Array<TrackedJob> trackedJobs; // in the order the jobs were added
    juce::CriticalSection lock;          // guards trackedJobs and the pool slots; taken before any pool's own lock

    juce::WeakReference<ZARThreadPoolManagerInterface>::Master masterReference;
    friend class juce::WeakReference<ZARThreadPoolManagerInterface>;
};
