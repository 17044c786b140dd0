/*
 * Checks how the thread pool manager makes pools on demand, runs jobs on them, posts start and
 * finish messages and cleans up on its tick. The tests steer a job's life with events and call the
 * timer callback by hand, so the moment of clean-up is fixed. A job that has left its pool stays
 * tracked, with its finish message still to be posted, until a tick reaps it; an idle pool is
 * deleted by a tick as well. A recording bus shows which messages went out and on which thread.
 */
#include "constants/ZARConstants.h"
#include "services/ZARThreadPoolManager.h"

#include "support/ZARRecordingMessageBus.h"
#include "support/ZARStubProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Runs until released, or until asked to stop when it honours the signal.
class HeldJob : public ZARThreadPoolJobBase
{
public:
    explicit HeldJob (ZARThreadPoolType type = ZARThreadPoolType::primaryAction)
        : ZARThreadPoolJobBase ("Held Job", type) {}

    JobStatus runJob() override
    {
        // Signalled from the pool thread, so a test can tell a running job from one that is only
        // queued.
        started.signal();
        while (! release.wait (1))
            if (shouldExit())
                break;
        // Reached after a release and after a stop alike, so a count of zero means the job never
        // got a thread to finish on.
        ++runs;
        return jobHasFinished;
    }

    // Manual reset: both stay set once signalled, so release may be given before the job is even
    // added.
    juce::WaitableEvent started { true }, release { true };
    std::atomic<int> runs { 0 };
};

// The job has not run when it is returned; it is released in advance and ends as soon as a pool
// thread picks it up.
std::shared_ptr<HeldJob> makeFinishedJob (ZARThreadPoolType type = ZARThreadPoolType::primaryAction)
{
    auto job = std::make_shared<HeldJob> (type);
    job->release.signal();
    return job;
}

// Generous bound: a pool lets go of a finished job at once, but the machine may be busy.
bool waitUntilLeftPools (ZARThreadPoolManager& manager, const std::shared_ptr<ZARThreadPoolJobBase>& job)
{
    for (int i = 0; i < 10000 && manager.isJobRunning (job); ++i)
        juce::Thread::sleep (1);
    return ! manager.isJobRunning (job);
}

// Reduces the posts to their ids for comparison and checks on the way that each was made on the
// message thread.
juce::StringArray postIds (const std::vector<ZARRecordingMessageBus::Post>& posts)
{
    juce::StringArray result;
    for (const auto& post : posts)
    {
        EXPECT_TRUE (post.onMessageThread) << post.id;
        result.add (post.id);
    }
    return result;
}

struct PoolFixture : public ::testing::Test
{
    PoolFixture() { processor.messageManager = &bus; }

    // Declared before the processor that points to it, so the bus is destroyed last.
    ZARRecordingMessageBus bus;
    ZARStubProcessor processor;
};

using ZARThreadPoolManagerTest = PoolFixture;

// other is the size expected of both the background download pool and the file pool.
struct ThreadCountCase
{
    int processors, primaryAction, other;
};

class ZARThreadPoolManagerThreads : public ::testing::TestWithParam<ThreadCountCase>
{
};
} // namespace

// The manager asks the function passed to it for the processor count, so the result does not
// depend on the machine running the test. A pool exists only once a job needs it, which is why the
// type without a job reports 0 threads.
TEST_P (ZARThreadPoolManagerThreads, SizesEachPoolFromThePosedProcessorCount)
{
    const auto c = GetParam();
    ZARStubProcessor processor;
    ZARThreadPoolManager manager (&processor, [c]
                                  { return c.processors; });

    manager.addJob (makeFinishedJob (ZARThreadPoolType::primaryAction), {}, {});
    manager.addJob (makeFinishedJob (ZARThreadPoolType::backgroundDownload), {}, {});
    manager.addJob (makeFinishedJob (ZARThreadPoolType::localFileManipulation), {}, {});

    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::primaryAction), c.primaryAction);
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::backgroundDownload), c.other);
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::localFileManipulation), c.other);
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::primaryDownload), 0);
}

// The primary pool never goes below four threads and no pool goes above eight: one processor gives
// 4 and 1, six give 6 and 6, and 32 give 8 and 8.
INSTANTIATE_TEST_SUITE_P (PosedMachines, ZARThreadPoolManagerThreads,
                          ::testing::Values (ThreadCountCase { 1, 4, 1 }, ThreadCountCase { 2, 4, 2 }, ThreadCountCase { 4, 4, 4 },
                                             ThreadCountCase { 5, 5, 5 }, ThreadCountCase { 6, 6, 6 }, ThreadCountCase { 8, 8, 8 },
                                             ThreadCountCase { 32, 8, 8 }));

TEST_F (ZARThreadPoolManagerTest, APoolMadeByItsFirstJobIsSharedThenDeletedOneTickAfterIdle)
{
    ZARThreadPoolManager manager (&processor, []
                                  { return 4; });
    auto first = std::make_shared<HeldJob>();
    auto second = std::make_shared<HeldJob>();

    manager.addJob (first, {}, {});
    ASSERT_TRUE (first->started.wait (10000));
    EXPECT_TRUE (manager.isTimerRunning());
    manager.addJob (second, {}, {});
    ASSERT_TRUE (second->started.wait (10000)); // both run at once on the one shared pool
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::primaryAction), 4);

    manager.timerCallback(); // busy: nothing changes
    EXPECT_EQ (manager.getNumTrackedJobs(), 2);
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::primaryAction), 4);

    first->release.signal();
    second->release.signal();
    ASSERT_TRUE (waitUntilLeftPools (manager, first));
    ASSERT_TRUE (waitUntilLeftPools (manager, second));

    // Finished but not yet reaped: the entries keep the jobs until the tick.
    EXPECT_EQ (manager.getNumTrackedJobs(), 2);
    // The two owners are this test's pointer and the manager's entry.
    EXPECT_EQ (first.use_count(), 2);

    // A single tick has to do it all: drop both entries, which leaves the test as the only owner,
    // delete the pool now idle, and stop the timer.
    manager.timerCallback();
    EXPECT_EQ (manager.getNumTrackedJobs(), 0);
    EXPECT_EQ (first.use_count(), 1);
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::primaryAction), 0);
    EXPECT_FALSE (manager.isTimerRunning());
    EXPECT_EQ (first->runs.load() + second->runs.load(), 2);
}

TEST_F (ZARThreadPoolManagerTest, PostsEachFinishMessageOnceOnTheMessageThreadNewestFirst)
{
    ZARThreadPoolManager manager (&processor, []
                                  { return 2; });
    std::vector<std::shared_ptr<HeldJob>> jobs { makeFinishedJob(), makeFinishedJob(), makeFinishedJob() };
    manager.addJob (jobs[0], "STARTED_A", "FINISHED_A");
    manager.addJob (jobs[1], {}, {});
    manager.addJob (jobs[2], {}, "FINISHED_C");
    // The start message goes out during addJob, and only for the job that names one. Taking it
    // here keeps it out of the finish messages below.
    EXPECT_EQ (postIds (bus.take()), juce::StringArray { "STARTED_A" });

    for (const auto& job : jobs)
        ASSERT_TRUE (waitUntilLeftPools (manager, job));

    manager.timerCallback();
    // The job added last comes first. The middle job has no finish message, so it leaves no gap or
    // empty post.
    EXPECT_EQ (postIds (bus.take()), (juce::StringArray { "FINISHED_C", "FINISHED_A" }));
    // A second tick shows that reaped entries do not post again.
    manager.timerCallback();
    EXPECT_TRUE (bus.take().empty());
}

TEST_F (ZARThreadPoolManagerTest, RemoveAllJobsStopsRunningJobsAndDropsTheirFinishMessages)
{
    ZARThreadPoolManager manager (&processor, []
                                  { return 1; });
    auto running = std::make_shared<HeldJob> (ZARThreadPoolType::backgroundDownload);
    auto queued = std::make_shared<HeldJob> (ZARThreadPoolType::backgroundDownload); // one thread: waits its turn
    manager.addJob (running, {}, "FINISHED_RUNNING");
    manager.addJob (queued, {}, "FINISHED_QUEUED");
    // Makes sure that one job is running and the other still waiting, so the removal below meets
    // both situations.
    ASSERT_TRUE (running->started.wait (10000));

    // Nobody releases the running job, so it can end only by noticing the stop signal. Dropping
    // the entries here is also what keeps the later tick from posting finish messages.
    manager.removeAllJobs();
    EXPECT_EQ (manager.getNumTrackedJobs(), 0);
    EXPECT_FALSE (manager.isJobRunning (running));
    EXPECT_FALSE (manager.isJobRunning (queued));
    EXPECT_EQ (queued->runs.load(), 0);
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::backgroundDownload), 1); // the pool stays until a tick

    manager.timerCallback();
    EXPECT_TRUE (bus.take().empty());
    EXPECT_EQ (manager.getPoolThreadCount (ZARThreadPoolType::backgroundDownload), 0);
}

TEST_F (ZARThreadPoolManagerTest, RemoveJobsTakesOnlyTheListedJobsOfAnExistingPool)
{
    ZARThreadPoolManager manager (&processor, []
                                  { return 1; });
    auto running = std::make_shared<HeldJob> (ZARThreadPoolType::bulkDownloadJob);
    auto queued = std::make_shared<HeldJob> (ZARThreadPoolType::bulkDownloadJob);
    manager.addJob (running, {}, {});
    manager.addJob (queued, {}, "FINISHED_QUEUED");
    ASSERT_TRUE (running->started.wait (10000));

    // Neither of these two calls may touch the queued job: the first names a type that has no
    // pool, the second an empty list.
    manager.removeJobs (ZARThreadPoolType::presetContentDownload, { queued }, 1000); // no such pool
    manager.removeJobs (ZARThreadPoolType::bulkDownloadJob, {}, 1000);
    EXPECT_TRUE (manager.isJobRunning (queued));

    manager.removeJobs (ZARThreadPoolType::bulkDownloadJob, { queued }, 1000);
    EXPECT_FALSE (manager.isJobRunning (queued));
    EXPECT_TRUE (manager.isJobRunning (running));
    // Unlike removeAllJobs, this takes the job out of its pool but keeps its entry, so both jobs
    // are still counted.
    EXPECT_EQ (manager.getNumTrackedJobs(), 2);

    // A removed job still has its finish message posted by the next tick.
    manager.timerCallback();
    EXPECT_EQ (postIds (bus.take()), juce::StringArray { "FINISHED_QUEUED" });
    EXPECT_EQ (queued->runs.load(), 0);

    running->release.signal();
    ASSERT_TRUE (waitUntilLeftPools (manager, running));
}

// The first finish message makes the listener empty the very list the tick is working through. The
// tick has to survive this and must not go on to post for the entry that is gone.
TEST_F (ZARThreadPoolManagerTest, AFinishListenerMayClearTheManagerInsideTheTick)
{
    // The bus delivers at once on the message thread, so a listener can reach back into the manager.
    struct ClearingBus : ZARRecordingMessageBus
    {
        void postMessage (juce::String id, juce::var a, juce::var b, juce::var c, juce::var d) override
        {
            ZARRecordingMessageBus::postMessage (id, a, b, c, d);
            // Stays null until both jobs are added, so only a post made by the tick reaches back
            // into the manager.
            if (manager != nullptr)
                manager->removeAllJobs();
        }
        ZARThreadPoolManager* manager = nullptr;
    } clearingBus;
    processor.messageManager = &clearingBus;

    ZARThreadPoolManager manager (&processor, []
                                  { return 2; });
    auto finished = makeFinishedJob();
    manager.addJob (makeFinishedJob(), {}, "FINISHED_OLDER");
    manager.addJob (finished, {}, "FINISHED_NEWER");
    ASSERT_TRUE (waitUntilLeftPools (manager, finished));
    clearingBus.manager = &manager;

    manager.timerCallback();
    EXPECT_EQ (manager.getNumTrackedJobs(), 0);
    // Newest first means one finish message is posted; the clearing it triggers removes the older
    // entry before its turn.
    EXPECT_EQ (clearingBus.take().size(), 1u);
}

// Holders of such a reference read null after the manager is gone instead of a dangling pointer.
TEST_F (ZARThreadPoolManagerTest, WeakReferencesToTheManagerClearWhenItIsDestroyed)
{
    auto manager = std::make_unique<ZARThreadPoolManager> (&processor);
    juce::WeakReference<ZARThreadPoolManagerInterface> reference (manager.get());
    EXPECT_NE (reference.get(), nullptr);
    manager.reset();
    EXPECT_EQ (reference.get(), nullptr);
}

// The names are looked up by casting the type to an index, so the list and the enum must keep the
// same length and order. A type added to one alone fails the size check.
TEST (ZARThreadPoolNames, NameTheSixPoolsInTypeOrder)
{
    EXPECT_EQ (ZARThreadPoolNames.size(), (int) ZARThreadPoolType::numTypes);
    EXPECT_EQ (ZARThreadPoolNames[(int) ZARThreadPoolType::primaryAction], "Primary Action");
    EXPECT_EQ (ZARThreadPoolNames[(int) ZARThreadPoolType::backgroundDownload], "Background Download");
    EXPECT_EQ (ZARThreadPoolNames[(int) ZARThreadPoolType::localFileManipulation], "Local File Manipulation");
}
