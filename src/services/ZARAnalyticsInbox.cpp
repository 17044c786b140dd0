/*
 * Adds reports with atomic operations and drains them by swapping each counter with zero.
 */
#include "services/ZARAnalyticsInbox.h"

void ZARAnalyticsInbox::addSeconds (float value) noexcept
{
    seconds[(size_t) target.load (std::memory_order_relaxed)].fetch_add ((double) value, std::memory_order_relaxed);
    audioReports.fetch_add (1, std::memory_order_release);
}

void ZARAnalyticsInbox::countGesture() noexcept
{
    gestures.fetch_add (1, std::memory_order_release);
}

ZARAnalyticsInbox::Taken ZARAnalyticsInbox::take() noexcept
{
    Taken taken;
    // The acquire pairs with the release in addSeconds, so the seconds behind each counted report
    // are visible below. Seconds added meanwhile may be taken early, leaving a later report of
    // zero.
    taken.audio = audioReports.exchange (0, std::memory_order_acquire) > 0;
    taken.gestures = gestures.exchange (0, std::memory_order_acquire);
    for (size_t i = 0; i < seconds.size(); ++i)
        taken.seconds[i] = seconds[i].exchange (0.0, std::memory_order_relaxed);
    return taken;
}
