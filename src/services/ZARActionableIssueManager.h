#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARActionableIssueManagerInterface.h"

#include <cstdint>
#include <vector>

// The issue queue of one instance. Every read or change holds `lock`; the announcements of a change are
// posted under it on the message thread (listeners see the state they announce and may call back in), and
// just after it elsewhere, so a pool thread never waits for the bus while a delivery waits for the queue.
class ZARActionableIssueManager : public ZARActionableIssueManagerInterface,
                                  public ZARProcessorAccess
{
public:
    explicit ZARActionableIssueManager (ZARProcessorInterface* processorInterface);
    ~ZARActionableIssueManager() override;

    void addIssue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show, bool notify) override;
    void removeIssue (std::shared_ptr<ZARIssues::IssueBase> issue) override;
    void setCurrentIssue (std::shared_ptr<ZARIssues::IssueBase> issue) override;
    void showAdjacentIssue (bool previous) override;
    std::shared_ptr<ZARIssues::IssueBase> getCurrentIssue() override;
    bool containsIssue (std::shared_ptr<ZARIssues::IssueBase> issue) override;
    bool hasIssues() override;
    IssueQueue getIssues() override;
    int getNumIssues() override;
    int getCurrentIssuePosition() override;
    bool hasIssuesToShow() override;
    void removeYesNoIssues() override;
    bool hasBlockingIssue() override;

    // 64-bit FNV-1a over the identifier's bytes.
    static uint64_t hashIdentifier (const std::string& identifier);

private:
    class QueueScope;

    size_t _find (uint64_t hash) const; // issues.size() when no queued issue has the hash
    void _sendQueueChangedMessage (bool alsoShow);
    void _post (const juce::String& id);
    void _postNow (const juce::String& id);

    IssueQueue issues;
    size_t currentIssue = 0; // index into issues; issues.size() (the end) while the queue is empty
    juce::CriticalSection lock;

    // Announcements made off the message thread, posted when the outermost scope lets go of the lock.
    int lockDepth = 0;
    std::vector<juce::String> deferredPosts;
};
