#pragma once

#include <array>
#include <atomic>

// The lock-free door between the threads that report usage (the audio thread, host gesture threads) and the
// message thread that owns the funnel. Reporters only add to atomics; the message thread takes everything
// at once, so every reported second and gesture is folded in exactly once.
class ZARAnalyticsInbox
{
public:
    enum Total
    {
        uiClosed,   // no editor open
        uiOpen,     // editor open, no preview playing
        previewing, // editor open while the user previews audio
        numTotals
    };

    struct Taken
    {
        std::array<double, numTotals> seconds {};
        int gestures = 0;
        bool audio = false;
    };

    // Any thread, never blocks or allocates.
    void addSeconds (float seconds) noexcept;
    void countGesture() noexcept;

    // Message thread: which total the next reported seconds go to, and the hand-over.
    void setTarget (Total total) noexcept { target.store (total, std::memory_order_relaxed); }
    Total getTarget() const noexcept { return (Total) target.load (std::memory_order_relaxed); }
    Taken take() noexcept;

private:
    static_assert (std::atomic<double>::is_always_lock_free);

    std::atomic<int> target { uiClosed };
    std::array<std::atomic<double>, numTotals> seconds {};
    std::atomic<int> gestures { 0 };
    std::atomic<int> audioReports { 0 };
};
