/*
 * Feeds a profiler hand-made block times and checks the smoothed load it reports, then checks that
 * a real processor reports its own profiler's figure. Passing milliseconds straight to
 * addMeasurement keeps the expected values independent of the machine's speed. A profiler must be
 * given a block size and rate and be switched on before it measures, which preparedProfiler does.
 * blockStarted and blockFinished are called directly only where the load must stay as it is.
 */
#include "plugin/ZARProcessorProfiler.h"
#include "support/AllocationCounter.h"
#include "support/ZAROfflineRender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace ZAROfflineRender;

namespace
{
// Comes to about 11.61 ms, so a 512-sample measurement of this length is a ratio of 1.
constexpr double budgetMs = 1000.0 / 44100.0 * 512.0; // a full 512-sample block at 44.1 kHz

ZARProcessorProfiler& preparedProfiler (ZARProcessorProfiler& profiler)
{
    profiler.reset (512, 44100.0);
    profiler.setEnabled (true);
    return profiler;
}
} // namespace

TEST (ZARProcessorProfiler, EachBlockMovesTheLoadAFifthOfTheWayToItsOwnRatio)
{
    ZARProcessorProfiler profiler;
    preparedProfiler (profiler);

    profiler.addMeasurement (2.0 * budgetMs, 512); // twice the budget: 0 + 0.2 * (2 - 0)
    EXPECT_NEAR (profiler.getCpuLoad(), 0.4f, 1.0e-6f);
    profiler.addMeasurement (2.0 * budgetMs, 512); // 0.4 + 0.2 * (2 - 0.4)
    EXPECT_NEAR (profiler.getCpuLoad(), 0.72f, 1.0e-6f);
    // A block under budget pulls the load down again, here to 0.626.
    profiler.addMeasurement (0.25 * budgetMs, 512);
    EXPECT_NEAR (profiler.getCpuLoad(), 0.72f + 0.2f * (0.25f - 0.72f), 1.0e-6f);
}

TEST (ZARProcessorProfiler, ReadsZeroWhileOffAndKeepsTheFrozenLoadForWhenItIsOnAgain)
{
    ZARProcessorProfiler profiler;
    EXPECT_EQ (profiler.getCpuLoad(), 0.0f);
    preparedProfiler (profiler);
    // One block exactly on budget lifts the load from 0 to 0.2, which can be told apart from the 0
    // read while off.
    profiler.addMeasurement (budgetMs, 512);
    const auto measured = profiler.getCpuLoad();
    EXPECT_GT (measured, 0.0f);

    profiler.setEnabled (false);
    EXPECT_EQ (profiler.getCpuLoad(), 0.0f);
    // If this block were measured while off, its tiny duration would pull the stored 0.2 towards 0
    // and the exact comparison below would fail.
    profiler.blockStarted();
    profiler.blockFinished();
    profiler.setEnabled (true);
    EXPECT_EQ (profiler.getCpuLoad(), measured);
}

TEST (ZARProcessorProfiler, LoadIsClampedToOneAndResetByPrepare)
{
    ZARProcessorProfiler profiler;
    preparedProfiler (profiler);
    // Unclamped, the first step alone would give 0.2 * 50 = 10. Clamping the ratio instead of the
    // load would leave 1 - 0.8^20, about 0.988, after 20 blocks, so the exact 1 pins down which
    // value is clamped.
    for (int i = 0; i < 20; ++i)
        profiler.addMeasurement (50.0 * budgetMs, 512);
    EXPECT_EQ (profiler.getCpuLoad(), 1.0f);

    profiler.reset (512, 44100.0);
    EXPECT_EQ (profiler.getCpuLoad(), 0.0f);
}

TEST (ZARProcessorProfiler, WithoutAUsableRateNothingIsMeasured)
{
    // Every pair spoils one factor of the time budget, and both ways of measuring are then tried
    // with the profiler switched on.
    for (const auto& [blockSize, rate] : { std::pair { 512, 0.0 }, std::pair { 0, 44100.0 }, std::pair { 512, -1.0 } })
    {
        ZARProcessorProfiler profiler;
        profiler.reset (blockSize, rate);
        profiler.setEnabled (true);
        profiler.addMeasurement (10.0, 512);
        profiler.blockStarted();
        profiler.blockFinished();
        EXPECT_EQ (profiler.getCpuLoad(), 0.0f) << blockSize << " samples at " << rate << " Hz";
    }
}

TEST (ZARProcessorProfiler, AMeasurementMeetingABusyLockIsDroppedWithoutWaiting)
{
    ZARProcessorProfiler profiler;
    preparedProfiler (profiler);
    profiler.addMeasurement (budgetMs, 512);
    const auto before = profiler.getCpuLoad();

    {
        const juce::SpinLock::ScopedLockType held (profiler.getLock());
        auto audioThread = std::async (std::launch::async, [&]
                                       {
                                           // Were this taken, the load would leap from 0.2 to the
                                           // clamp at 1, so the equality below would notice it.
                                           profiler.addMeasurement (10.0 * budgetMs, 512);
                                           profiler.blockStarted();
                                           profiler.blockFinished(); });
        ASSERT_EQ (audioThread.wait_for (std::chrono::seconds (5)), std::future_status::ready) << "the audio thread waited for the lock";
    }
    EXPECT_EQ (profiler.getCpuLoad(), before);
}

TEST (ZARProcessorProfiler, ProcessorMeasuresItsBlocksWithoutAllocating)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, 256);
    EXPECT_EQ (processor->getCpuLoad(), 0.0f);

    processor->setProfilingEnabled (true);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Runs before the counter exists, so allocations made only by the first block are not held
    // against the later ones.
    processor->processBlock (buffer, midi);
    for (int block = 0; block < 8; ++block)
    {
        ScopedAllocationCounter counter;
        processor->processBlock (buffer, midi);
        EXPECT_EQ (counter.count(), 0);
    }

    const auto load = processor->getCpuLoad();
    // The real duration depends on the machine, so only the range can be checked.
    EXPECT_GE (load, 0.0f);
    EXPECT_LE (load, 1.0f);
    EXPECT_EQ (load, processor->getProfiler().getCpuLoad());

    processor->setProfilingEnabled (false);
    EXPECT_EQ (processor->getCpuLoad(), 0.0f);
}
