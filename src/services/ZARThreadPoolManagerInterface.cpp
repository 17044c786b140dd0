/*
 * Scans the tracked jobs under the lock, so the list cannot change between the type check and the
 * running check.
 */
#include "services/ZARThreadPoolManagerInterface.h"

#include "services/ZARDownloadUpdateJob.h"

bool ZARThreadPoolManagerInterface::isUpdateDownloadInProgress()
{
    const juce::ScopedLock guard (lock);
    for (const auto& tracked : trackedJobs)
        if (dynamic_cast<ZARDownloadUpdateJob*> (tracked.job.get()) != nullptr && tracked.job->isRunning())
            return true;
    return false;
}
