#include "services/ZARThreadPoolManager.h"

#include "core/ZARLifecycleJournal.h"

ZARThreadPoolManager::ZARThreadPoolManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    ZARLifecycleJournal::record ("+ZARThreadPoolManager");
}

ZARThreadPoolManager::~ZARThreadPoolManager()
{
    ZARLifecycleJournal::record ("-ZARThreadPoolManager");
    removeAllJobs();
}

juce::ThreadPool& ZARThreadPoolManager::getPool (ZARThreadPoolType type)
{
    auto& pool = pools[(size_t) type];
    if (pool == nullptr)
        pool = std::make_unique<juce::ThreadPool> (1);
    return *pool;
}

void ZARThreadPoolManager::forgetFinishedJobs()
{
    heldJobs.erase (std::remove_if (heldJobs.begin(), heldJobs.end(), [this] (const auto& job)
                                    { return ! getPool (job->getPoolType()).contains (job.get()); }),
                    heldJobs.end());
}

void ZARThreadPoolManager::addJob (std::shared_ptr<ZARThreadPoolJobBase> job, const juce::String&, const juce::String&)
{
    if (job == nullptr)
        return;

    const juce::ScopedLock scope (lock);
    forgetFinishedJobs();
    heldJobs.push_back (job);
    getPool (job->getPoolType()).addJob (job.get(), false);
}

void ZARThreadPoolManager::removeAllJobs()
{
    const juce::ScopedLock scope (lock);
    for (auto& pool : pools)
        if (pool != nullptr)
            pool->removeAllJobs (true, stopTimeoutMs);

    // A job still running after the timeout stays owned here until it finishes.
    forgetFinishedJobs();
}
