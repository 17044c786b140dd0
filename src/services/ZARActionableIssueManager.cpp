/*
 * Queues issues for the user and decides which one is shown. An entry pairs an issue with a hash
 * of its identifier, so that one identifier is queued once. One lock guards the queue and the
 * shown issue, and changes are announced through the message manager. When an issue is added for
 * showing, a queued NoDiskAccess takes precedence; when one is removed, a blocking issue does.
 */
#include "services/ZARActionableIssueManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/issues/NoDiskAccess.h"
#include "services/issues/YesNo.h"

ZARActionableIssueManager::ZARActionableIssueManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    ZARLifecycleJournal::record ("+ZARActionableIssueManager");
}

ZARActionableIssueManager::~ZARActionableIssueManager()
{
    ZARLifecycleJournal::record ("-ZARActionableIssueManager");
}

// This is 64-bit FNV-1a. The multiplication is meant to overflow, as unsigned arithmetic wraps.
uint64_t ZARActionableIssueManager::hashIdentifier (const std::string& identifier)
{
    uint64_t hash = 14695981039346656037ull;
    for (const auto c : identifier)
    {
        // Without the cast a char above 127 could be negative and, widened to 64 bits, would flip
        // the upper bits as well.
        hash ^= (uint8_t) c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A repeated identifier changes neither the queue nor the shown issue, yet with show and notify
// set the popup message still goes out.
void ZARActionableIssueManager::addIssue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show, bool notify)
{
    if (issue == nullptr)
        return;

    bool added = false;
    {
        const juce::ScopedLock scope (lock);
        const auto hash = hashIdentifier (issue->getIdentifier());
        const bool alreadyQueued = std::any_of (queue.begin(), queue.end(), [hash] (const auto& entry)
                                                { return entry.first == hash; });
        if (! alreadyQueued)
        {
            queue.emplace_back (hash, issue);
            added = true;

            // The new issue is already in the queue, so the search leaves it out. With show set, a
            // blocking issue claims the place at once, and another one does so if nothing blocking
            // is waiting.
            const bool blockingQueued = std::any_of (queue.begin(), queue.end(), [&issue] (const auto& entry)
                                                     { return entry.second != issue && entry.second->isBlocking(); });
            if (show && (issue->isBlocking() || ! blockingQueued))
            {
                shownIssue = issue;
                for (const auto& entry : queue)
                    if (std::dynamic_pointer_cast<ZARIssues::NoDiskAccess> (entry.second) != nullptr)
                    {
                        shownIssue = entry.second;
                        break;
                    }
            }
        }
    }

    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr; bus != nullptr && notify)
    {
        if (added)
            bus->postMessage ("ACTIONABLE_ISSUE_QUEUE_CHANGED");
        if (show)
            bus->postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    }
}

std::vector<std::shared_ptr<ZARIssues::IssueBase>> ZARActionableIssueManager::getIssues()
{
    const juce::ScopedLock scope (lock);
    std::vector<std::shared_ptr<ZARIssues::IssueBase>> issues;
    for (const auto& entry : queue)
        issues.push_back (entry.second);
    return issues;
}

// The returned shared pointer keeps the issue alive even if it leaves the queue meanwhile.
std::shared_ptr<ZARIssues::IssueBase> ZARActionableIssueManager::getShownIssue()
{
    const juce::ScopedLock scope (lock);
    return shownIssue;
}

bool ZARActionableIssueManager::hasIssuesToShow()
{
    const juce::ScopedLock scope (lock);
    return std::any_of (queue.begin(), queue.end(), [] (const auto& entry)
                        { return entry.second->shouldShow() || entry.second->isBlocking(); });
}

bool ZARActionableIssueManager::hasBlockingIssue()
{
    const juce::ScopedLock scope (lock);
    return std::any_of (queue.begin(), queue.end(), [] (const auto& entry)
                        { return entry.second->isBlocking(); });
}

void ZARActionableIssueManager::removeYesNoIssues()
{
    // Collected first and removed afterwards, because erasing inside the loop would invalidate its
    // iterators. A question that has gone in between is skipped by _removeQueuedIssue().
    std::vector<std::shared_ptr<ZARIssues::IssueBase>> questions;
    {
        const juce::ScopedLock scope (lock);
        for (const auto& entry : queue)
            if (std::dynamic_pointer_cast<ZARIssues::YesNo> (entry.second) != nullptr)
                questions.push_back (entry.second);
    }

    for (const auto& question : questions)
        _removeQueuedIssue (question);
}

void ZARActionableIssueManager::_removeQueuedIssue (const std::shared_ptr<ZARIssues::IssueBase>& issue)
{
    const juce::ScopedLock scope (lock);
    const auto found = std::find_if (queue.begin(), queue.end(), [&issue] (const auto& entry)
                                     { return entry.second == issue; });
    if (found == queue.end())
        return;

    // The shown issue moves on to the next one; a blocking issue left in the queue claims the place.
    if (shownIssue == issue)
    {
        // Chosen before erase() invalidates the iterator. With A, B and C queued, removing a shown
        // B gives C, and removing a shown C goes round to A. A single entry briefly names itself
        // and is cleared below.
        const auto next = std::next (found);
        shownIssue = next != queue.end() ? next->second : queue.front().second;
    }

    queue.erase (found);

    // This runs whether or not the removed issue was the shown one. The search starts at the back,
    // so of several blocking issues the one queued last is shown.
    if (queue.empty())
        shownIssue = nullptr;
    else
        for (auto it = queue.rbegin(); it != queue.rend(); ++it)
            if (it->second->isBlocking())
            {
                shownIssue = it->second;
                break;
            }

    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
        bus->postMessage ("ACTIONABLE_ISSUE_QUEUE_CHANGED");
}
