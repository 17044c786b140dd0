/*
 * Collects event names in a mutex-guarded list while an atomic switch is on; take() copies and
 * clears under one lock, so no event slips in between.
 */
#include "core/ZARLifecycleJournal.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<bool> journalEnabled { false };
std::mutex journalLock;
// Built on first use, so it does not depend on static initialisation order.
juce::StringArray& journalEntries()
{
    static juce::StringArray entries;
    return entries;
}
} // namespace

void ZARLifecycleJournal::setEnabled (bool enabled)
{
    journalEnabled.store (enabled);
}

void ZARLifecycleJournal::record (const char* event)
{
    if (! journalEnabled.load (std::memory_order_relaxed))
        return;

    const std::lock_guard<std::mutex> guard (journalLock);
    journalEntries().add (event);
}

juce::StringArray ZARLifecycleJournal::take()
{
    const std::lock_guard<std::mutex> guard (journalLock);
    auto entries = journalEntries();
    journalEntries().clear();
    return entries;
}
