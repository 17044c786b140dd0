/*
 * Times audio blocks and turns them into a smoothed load figure. reset() sets the block size and
 * the milliseconds per sample, blockStarted() and blockFinished() bracket one block, and
 * addMeasurement() blends the result into the load that getCpuLoad() reads.
 */
#include "plugin/ZARProcessorProfiler.h"

ZARProcessorProfiler::ZARProcessorProfiler() = default;

ZARProcessorProfiler::~ZARProcessorProfiler()
{
    finish (openMeasurement);
}

float ZARProcessorProfiler::getCpuLoad() const noexcept
{
    if (! enabled.load())
        return 0.0f;

    // The stored load may pass 1 when blocks overrun their time; the clamp applies to the reading
    // alone.
    return (float) juce::jlimit (0.0, 1.0, load.load());
}

void ZARProcessorProfiler::blockStarted() noexcept
{
    if (! enabled.load())
        return;

    // A measurement still open here was started before measuring was switched off; it spans the whole
    // time off and would pin the meter at full load, so it is dropped rather than counted.
    openMeasurement = { juce::Time::getMillisecondCounterHiRes(), blockSize.load(), true };
}

void ZARProcessorProfiler::blockFinished() noexcept
{
    if (! enabled.load())
        return;

    finish (openMeasurement);
}

void ZARProcessorProfiler::finish (Measurement& measurement) noexcept
{
    if (! measurement.open)
        return;

    measurement.open = false;
    addMeasurement (juce::Time::getMillisecondCounterHiRes() - measurement.startMs, measurement.blockSize);
}

void ZARProcessorProfiler::addMeasurement (double elapsedMs, int measuredBlockSize) noexcept
{
    const juce::SpinLock::ScopedTryLockType scope (lock);
    if (! scope.isLocked())
        return;

    if (juce::approximatelyEqual (msPerSample, 0.0))
        return;

    const auto expectedMs = msPerSample * (double) measuredBlockSize;
    if (expectedMs <= 0.0)
        return;

    // At 48000 Hz a block of 480 samples has 10 ms. Taking 5 ms gives 0.5, which moves a load of 0
    // to 0.1 and, when repeated, to 0.18.
    const auto previous = load.load();
    load = previous + smoothing * (elapsedMs / expectedMs - previous);
}

void ZARProcessorProfiler::reset (int maximumBlockSize, double sampleRate)
{
    const juce::SpinLock::ScopedLockType scope (lock);
    load = 0.0;
    blockSize = maximumBlockSize;
    // A rate or size that cannot be used leaves 0 here, which makes addMeasurement() drop its
    // results.
    msPerSample = (sampleRate > 0.0 && maximumBlockSize >= 1) ? 1000.0 / sampleRate : 0.0;
}
