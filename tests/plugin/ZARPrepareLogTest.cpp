#include "plugin/ZARPrepareLog.h"
#include "support/MessageLoop.h"
#include "support/ZARStubProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
// Counts the lines written to it; the text itself goes nowhere.
struct CountingProcessor : ZARStubProcessor
{
    ZARLogMessage log() override
    {
        ++lines;
        return ZARLogMessage (nullptr);
    }

    std::atomic<int> lines { 0 };
};

const ZARPrepareLog::Details details { 48000.0, 256, 2, 2, 0, false };
} // namespace

TEST (ZARPrepareLog, ALinePostedFromAnotherThreadIsWrittenByTheMessageThread)
{
    CountingProcessor processor;
    ZARPrepareLog log (&processor);

    std::thread ([&]
                 { log.post (details); log.post (details); })
        .join();
    EXPECT_EQ (processor.lines.load(), 0);

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (processor.lines.load(), 2);

    log.post (details);
    EXPECT_EQ (processor.lines.load(), 3) << "on the message thread the line is written at once";
}

// A host may destroy an instance on its own thread right after a prepare there, while the message thread
// is about to write the line: what is still queued then goes nowhere, and nothing touches the log freed.
TEST (ZARPrepareLog, ALineQueuedWhenItsInstanceDiesOnItsOwnThreadGoesNowhere)
{
    CountingProcessor processor;

    std::thread ([&]
                 {
                     auto log = std::make_unique<ZARPrepareLog> (&processor);
                     log->post (details);
                     log.reset(); })
        .join();

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (processor.lines.load(), 0);

    // The same, many times over while the message thread keeps delivering.
    std::atomic<bool> done { false };
    std::thread worker ([&]
                        {
                            for (int i = 0; i < 500; ++i)
                            {
                                auto log = std::make_unique<ZARPrepareLog> (&processor);
                                log->post (details);
                                std::this_thread::yield();
                                log.reset();
                            }
                            done = true; });

    while (! done.load())
        MessageLoop::runFor (1);

    worker.join();
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_LE (processor.lines.load(), 500);
}
