#include "services/ZARActionableIssueManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/issues/NoDiskAccess.h"
#include "services/issues/YesNo.h"

#include <juce_events/juce_events.h>

#include <algorithm>

// Holds the queue's lock and posts what was deferred once the outermost holder lets go.
class ZARActionableIssueManager::QueueScope
{
public:
    explicit QueueScope (ZARActionableIssueManager& owner)
        : manager (owner)
    {
        manager.lock.enter();
        ++manager.lockDepth;
    }

    ~QueueScope()
    {
        std::vector<juce::String> posts;
        if (--manager.lockDepth == 0)
            posts.swap (manager.deferredPosts);
        manager.lock.exit();

        for (const auto& id : posts)
            manager._postNow (id);
    }

private:
    ZARActionableIssueManager& manager;

    JUCE_DECLARE_NON_COPYABLE (QueueScope)
};

ZARActionableIssueManager::ZARActionableIssueManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    ZARLifecycleJournal::record ("+ZARActionableIssueManager");
}

ZARActionableIssueManager::~ZARActionableIssueManager()
{
    ZARLifecycleJournal::record ("-ZARActionableIssueManager");
}

uint64_t ZARActionableIssueManager::hashIdentifier (const std::string& identifier)
{
    uint64_t hash = 14695981039346656037ull;
    for (const auto c : identifier)
    {
        hash ^= (uint8_t) c;
        hash *= 1099511628211ull;
    }
    return hash;
}

void ZARActionableIssueManager::addIssue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show, bool notify)
{
    if (issue == nullptr)
        return;

    const bool blocking = issue->isBlocking();
    const QueueScope scope (*this);
    const auto hash = hashIdentifier (issue->getIdentifier());

    if (_find (hash) != issues.size())
    {
        if (show)
            _post ("SHOW_ACTIONABLE_ISSUE_POPUP");
        return;
    }

    const bool wasEmpty = issues.empty();
    const auto currentHash = wasEmpty ? 0 : issues[currentIssue]->identifierHash.load();
    issue->identifierHash = hash;

    // An issue lands right behind the one the user is looking at.
    const auto position = wasEmpty ? 0 : currentIssue + 1;
    issues.insert (issues.begin() + (std::ptrdiff_t) position, issue);

    const bool otherBlocking = std::any_of (issues.begin(), issues.end(), [&issue] (const auto& queued)
                                            { return queued != issue && queued->isBlocking(); });

    if (show && (blocking || ! otherBlocking))
    {
        // A missing support folder always wins: nothing else works without it.
        const auto noDiskAccess = std::find_if (issues.begin(), issues.end(), [] (const auto& queued)
                                                { return dynamic_cast<ZARIssues::NoDiskAccess*> (queued.get()) != nullptr; });
        currentIssue = noDiskAccess != issues.end() ? (size_t) std::distance (issues.begin(), noDiskAccess) : position;
    }
    else
    {
        currentIssue = wasEmpty ? position : _find (currentHash);
    }

    if (notify)
        _sendQueueChangedMessage (show);
}

void ZARActionableIssueManager::removeIssue (std::shared_ptr<ZARIssues::IssueBase> issue)
{
    if (issue == nullptr)
        return;

    // Pool threads add issues at any time: even the emptiness test needs the lock.
    const QueueScope scope (*this);
    if (issues.empty())
        return;

    const auto found = _find (issue->identifierHash.load());
    if (found == issues.size())
        return;

    if (found == currentIssue)
        showAdjacentIssue (false);
    const auto currentHash = issues[currentIssue]->identifierHash.load();

    issues.erase (issues.begin() + (std::ptrdiff_t) found);

    if (issues.empty())
    {
        currentIssue = 0;
    }
    else
    {
        const auto lastBlocking = std::find_if (issues.rbegin(), issues.rend(), [] (const auto& queued)
                                                { return queued->isBlocking(); });
        currentIssue = lastBlocking != issues.rend() ? (size_t) std::distance (issues.begin(), lastBlocking.base()) - 1
                                                     : _find (currentHash);
    }

    _sendQueueChangedMessage (false);
}

void ZARActionableIssueManager::setCurrentIssue (std::shared_ptr<ZARIssues::IssueBase> issue)
{
    if (issue == nullptr)
        return;

    const QueueScope scope (*this);
    const auto found = _find (issue->identifierHash.load());
    if (found == issues.size())
        return;

    currentIssue = found;
    _sendQueueChangedMessage (false);
}

void ZARActionableIssueManager::showAdjacentIssue (bool previous)
{
    // Pool threads add issues at any time: even the emptiness test needs the lock.
    const QueueScope scope (*this);
    if (issues.empty())
        return;

    const auto count = issues.size();
    currentIssue = previous ? (currentIssue + count - 1) % count : (currentIssue + 1) % count;
    _sendQueueChangedMessage (false);
}

std::shared_ptr<ZARIssues::IssueBase> ZARActionableIssueManager::getCurrentIssue()
{
    const juce::ScopedLock scope (lock);
    return issues.empty() ? nullptr : issues[currentIssue];
}

bool ZARActionableIssueManager::containsIssue (std::shared_ptr<ZARIssues::IssueBase> issue)
{
    const juce::ScopedLock scope (lock);
    return issue != nullptr && std::find (issues.begin(), issues.end(), issue) != issues.end();
}

bool ZARActionableIssueManager::hasIssues()
{
    const juce::ScopedLock scope (lock);
    return ! issues.empty();
}

ZARActionableIssueManagerInterface::IssueQueue ZARActionableIssueManager::getIssues()
{
    const juce::ScopedLock scope (lock);
    return issues;
}

int ZARActionableIssueManager::getNumIssues()
{
    const juce::ScopedLock scope (lock);
    return (int) issues.size();
}

int ZARActionableIssueManager::getCurrentIssuePosition()
{
    const juce::ScopedLock scope (lock);
    return issues.empty() ? 0 : (int) currentIssue + 1;
}

bool ZARActionableIssueManager::hasIssuesToShow()
{
    const juce::ScopedLock scope (lock);
    return std::any_of (issues.begin(), issues.end(), [] (const auto& queued)
                        { return queued->shouldShow() || queued->isBlocking(); });
}

void ZARActionableIssueManager::removeYesNoIssues()
{
    const QueueScope scope (*this);
    std::vector<std::shared_ptr<ZARIssues::IssueBase>> questions;
    for (const auto& queued : issues)
        if (dynamic_cast<ZARIssues::YesNo*> (queued.get()) != nullptr)
            questions.push_back (queued);

    for (const auto& question : questions)
        removeIssue (question);
}

bool ZARActionableIssueManager::hasBlockingIssue()
{
    const juce::ScopedLock scope (lock);
    return std::any_of (issues.begin(), issues.end(), [] (const auto& queued)
                        { return queued->isBlocking(); });
}

size_t ZARActionableIssueManager::_find (uint64_t hash) const
{
    const auto found = std::find_if (issues.begin(), issues.end(), [hash] (const auto& queued)
                                     { return queued->identifierHash.load() == hash; });
    return (size_t) std::distance (issues.begin(), found);
}

void ZARActionableIssueManager::_sendQueueChangedMessage (bool alsoShow)
{
    _post ("ACTIONABLE_ISSUE_QUEUE_CHANGED");
    if (alsoShow)
        _post ("SHOW_ACTIONABLE_ISSUE_POPUP");
}

void ZARActionableIssueManager::_post (const juce::String& id)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        _postNow (id);
    else
        deferredPosts.push_back (id);
}

void ZARActionableIssueManager::_postNow (const juce::String& id)
{
    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
        bus->postMessage (id);
}
