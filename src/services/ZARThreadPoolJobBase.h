#pragma once

#include "services/ZARThreadPoolType.h"

#include <juce_core/juce_core.h>

// A job shared between its creator and the pool manager; the framework pool only borrows it.
// Every job of this system finishes after one run, so a pool never runs a job twice.
class ZARThreadPoolJobBase : public juce::ThreadPoolJob
{
public:
    explicit ZARThreadPoolJobBase (const juce::String& jobName, ZARThreadPoolType type = ZARThreadPoolType::primaryAction)
        : juce::ThreadPoolJob (jobName)
        , poolType (type)
    {
    }

    ZARThreadPoolType getPoolType() const { return poolType; }

    // True when the pool job running on the calling thread was asked to stop: long work done on behalf of a
    // job (a request, a checksum) stops with it. No pool job on the thread means no stop signal.
    static bool isStopRequestedOnThisThread()
    {
        auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
        return job != nullptr && job->shouldExit();
    }

protected:
    // Set by a concrete job's constructor, before the job is handed to a pool.
    ZARThreadPoolType poolType = ZARThreadPoolType::primaryAction;
};
