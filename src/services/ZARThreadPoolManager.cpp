#include "services/ZARThreadPoolManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogMessage.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"

#include <atomic>

namespace
{
// JUCE stops a pool's threads with a 500 ms limit and then kills them by force; a thread the scheduler
// had not yet started by then later starts on its deleted object. So a new pool gives each of its
// threads a first job that holds the thread until all have started, and is handed out only then: no
// pool is ever deleted with a thread still to start, however loaded the machine.
std::unique_ptr<juce::ThreadPool> makeStartedPool (int numThreads)
{
    constexpr int startLimitMs = 10000;

    auto pool = std::make_unique<juce::ThreadPool> (numThreads);

    struct Gate
    {
        std::atomic<int> toStart { 0 };
        juce::WaitableEvent allStarted { true };
    };
    auto gate = std::make_shared<Gate>();
    gate->toStart = numThreads;

    for (int i = 0; i < numThreads; ++i)
        pool->addJob ([gate]
                      {
                          if (--gate->toStart == 0)
                              gate->allStarted.signal();
                          else
                              gate->allStarted.wait (startLimitMs); });

    gate->allStarted.wait (startLimitMs);

    // The first jobs leave the pool's list just after they return; the pool counts as idle only then.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startLimitMs;
    while (pool->getNumJobs() > 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::yield();

    return pool;
}
} // namespace

ZARThreadPoolManager::ZARThreadPoolManager (ZARProcessorInterface* processorInterface, ProcessorCount count, int stopWait)
    : ZARProcessorAccess (processorInterface)
    , processorCount (count != nullptr ? std::move (count) : []
                          { return juce::SystemStats::getNumCpus(); })
    , stopWaitMs (stopWait)
{
    ZARLifecycleJournal::record ("+ZARThreadPoolManager");
}

ZARThreadPoolManager::~ZARThreadPoolManager()
{
    ZARLifecycleJournal::record ("-ZARThreadPoolManager");
    // No tick may walk the pools while they go.
    stopTimerAndWait();
    removeAllJobs();
    waitForRunningJobs();

    {
        const juce::ScopedLock scope (lock);
        trackedJobs.clear();
    }

    // Each pool stops what is left of its jobs and its threads as it goes.
    for (auto slot = pools.rbegin(); slot != pools.rend(); ++slot)
        slot->reset();

    masterReference.clear();
}

int ZARThreadPoolManager::getThreadCount (ZARThreadPoolType type, int numLogicalProcessors)
{
    const auto capped = juce::jmin (numLogicalProcessors, 8);
    if (type == ZARThreadPoolType::primaryAction)
        return juce::jmax (capped, 4);
    return juce::jmax (capped, 1);
}

void ZARThreadPoolManager::postBusMessage (const juce::String& id)
{
    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
        bus->postMessage (id);
}

void ZARThreadPoolManager::addJob (std::shared_ptr<ZARThreadPoolJobBase> job, const juce::String& startMessage, const juce::String& finishMessage)
{
    if (job == nullptr)
        return;

    const juce::ScopedLock scope (lock);
    trackedJobs.add ({ job, finishMessage });

    if (startMessage.isNotEmpty())
        postBusMessage (startMessage);

    auto& pool = pools[(size_t) job->getPoolType()];
    if (pool == nullptr)
        pool = makeStartedPool (getThreadCount (job->getPoolType(), processorCount()));

    // The tracked entry owns the job; the pool only borrows it.
    pool->addJob (job.get(), false);
    startTimer (tickIntervalMs);
}

std::array<juce::ThreadPool*, ZARThreadPoolManager::numPools> ZARThreadPoolManager::getExistingPools()
{
    std::array<juce::ThreadPool*, numPools> existing {};
    const juce::ScopedLock scope (lock);
    for (size_t i = 0; i < numPools; ++i)
        existing[i] = pools[i].get();
    return existing;
}

void ZARThreadPoolManager::removeAllJobs()
{
    // Waits without the lock, so other threads can still add and query meanwhile. Only the message
    // thread deletes pools, and that is this thread, so the pointers stay valid.
    const auto existing = getExistingPools();

    // Every pool hears the stop before any is waited for: their jobs wind down side by side.
    for (auto* pool : existing)
        if (pool != nullptr)
            pool->removeAllJobs (true, 0);

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + stopWaitMs;
    for (auto* pool : existing)
        if (pool != nullptr)
            pool->removeAllJobs (true, juce::jmax (0, (int) (deadline - juce::Time::getMillisecondCounterHiRes())));

    // A job that outlived the wait keeps its entry, and so its life, until it has left its pool. Its
    // finish message goes, as for every job dropped here.
    const juce::ScopedLock scope (lock);
    for (int i = trackedJobs.size(); --i >= 0;)
    {
        auto& tracked = trackedJobs.getReference (i);
        if (isJobRunning (tracked.job))
            tracked.finishMessage = {};
        else
            trackedJobs.remove (i);
    }
    trackedJobs.minimiseStorageOverheads();
}

bool ZARThreadPoolManager::anyPoolHasJobs()
{
    const juce::ScopedLock scope (lock);
    for (const auto& pool : pools)
        if (pool != nullptr && pool->getNumJobs() > 0)
            return true;
    return false;
}

void ZARThreadPoolManager::waitForRunningJobs()
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    bool reported = false;

    while (anyPoolHasJobs())
    {
        if (! reported && juce::Time::getMillisecondCounterHiRes() - start > stopWaitMs)
        {
            reported = true;
            if (processor != nullptr)
                processor->log().setLevel (4).appendText ("A job still runs after its stop; waiting for it to end");
        }

        for (auto* pool : getExistingPools())
            if (pool != nullptr)
                pool->removeAllJobs (true, 20);
    }
}

bool ZARThreadPoolManager::isJobRunning (const std::shared_ptr<ZARThreadPoolJobBase>& job)
{
    const juce::ScopedLock scope (lock);
    for (const auto& pool : pools)
        if (pool != nullptr && pool->contains (job.get()))
            return true;
    return false;
}

void ZARThreadPoolManager::removeJobs (ZARThreadPoolType type, const std::vector<std::shared_ptr<ZARThreadPoolJobBase>>& jobs, int timeoutMs)
{
    class ZARJobSelector : public juce::ThreadPool::JobSelector
    {
    public:
        explicit ZARJobSelector (const std::vector<std::shared_ptr<ZARThreadPoolJobBase>>& jobsToRemove)
            : wanted (jobsToRemove) {}

        bool isJobSuitable (juce::ThreadPoolJob* job) override
        {
            auto* ours = dynamic_cast<ZARThreadPoolJobBase*> (job);
            if (ours == nullptr)
                return false;

            for (const auto& candidate : wanted)
                if (candidate.get() == ours)
                    return true;
            return false;
        }

    private:
        const std::vector<std::shared_ptr<ZARThreadPoolJobBase>>& wanted;
    };

    auto* pool = getExistingPools()[(size_t) type];
    if (pool == nullptr)
        return;

    // The tracked entries stay: the next tick posts their finish messages.
    ZARJobSelector selector (jobs);
    pool->removeAllJobs (true, timeoutMs, &selector);
}

void ZARThreadPoolManager::timerCallback()
{
    const juce::ScopedLock scope (lock);

    for (int i = trackedJobs.size(); --i >= 0;)
    {
        if (i >= trackedJobs.size()) // a listener cleared the list
            continue;
        if (isJobRunning (trackedJobs.getReference (i).job))
            continue;

        const auto finishMessage = trackedJobs.getReference (i).finishMessage;
        trackedJobs.remove (i);

        // Delivered at once on this thread: listeners may call back in, which the re-entrant lock allows.
        if (finishMessage.isNotEmpty())
            postBusMessage (finishMessage);
    }

    bool anyPoolBusy = false;
    for (auto& pool : pools)
    {
        if (pool == nullptr)
            continue;

        if (pool->getNumJobs() == 0)
            pool.reset();
        else
            anyPoolBusy = true;
    }

    if (! anyPoolBusy && trackedJobs.isEmpty())
        stopTimer();
}

int ZARThreadPoolManager::getPoolThreadCount (ZARThreadPoolType type)
{
    const juce::ScopedLock scope (lock);
    const auto& pool = pools[(size_t) type];
    return pool != nullptr ? pool->getNumThreads() : 0;
}

int ZARThreadPoolManager::getNumTrackedJobs()
{
    const juce::ScopedLock scope (lock);
    return trackedJobs.size();
}
