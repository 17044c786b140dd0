#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The processor's CPU load: processing time over the duration of a full prepared block, smoothed.
// The audio thread only ever tries the lock, so a reset on the message thread costs a block its
// measurement at worst, never a wait.
class ZARProcessorProfiler
{
public:
    ZARProcessorProfiler();
    ~ZARProcessorProfiler();

    void setEnabled (bool shouldMeasure) noexcept { enabled = shouldMeasure; }
    bool isEnabled() const noexcept { return enabled.load(); }

    // 0 while measuring is off; otherwise the smoothed load within 0..1.
    float getCpuLoad() const noexcept;

    void blockStarted() noexcept;
    void blockFinished() noexcept;

    // Adds one block's time; dropped when the lock is busy.
    void addMeasurement (double elapsedMs, int measuredBlockSize) noexcept;

    void reset (int maximumBlockSize, double sampleRate);

    juce::SpinLock& getLock() noexcept { return lock; }

    static constexpr double smoothing = 0.2;

    // Measures one block from construction to destruction, when measuring is on.
    struct ScopedBlock
    {
        explicit ScopedBlock (ZARProcessorProfiler& p) noexcept
            : profiler (p) { profiler.blockStarted(); }
        ~ScopedBlock() { profiler.blockFinished(); }
        ZARProcessorProfiler& profiler;
    };

private:
    // Held in place rather than made per block: measuring must not allocate on the audio thread.
    struct Measurement
    {
        double startMs = 0.0;
        int blockSize = 0;
        bool open = false;
    };

    void finish (Measurement& measurement) noexcept;

    std::atomic<bool> enabled { false };
    juce::SpinLock lock;
    std::atomic<int> blockSize { 0 };
    double msPerSample = 0.0;
    std::atomic<double> load { 0.0 };
    Measurement openMeasurement;

    JUCE_DECLARE_NON_COPYABLE (ZARProcessorProfiler)
};
