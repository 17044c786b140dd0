/*
 * Declares a manager that keeps a queue of issues, each paired with a 64-bit number, and one
 * further issue apart as the shown one. getIssues returns its vector by value, so callers walk
 * their own list while sharing the issues in it.
 */
#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARActionableIssueManagerInterface.h"

#include <cstdint>

class ZARActionableIssueManager : public ZARActionableIssueManagerInterface,
                                  public ZARProcessorAccess
{
public:
    explicit ZARActionableIssueManager (ZARProcessorInterface* processorInterface);
    ~ZARActionableIssueManager() override;

    void addIssue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show, bool notify) override;
    std::vector<std::shared_ptr<ZARIssues::IssueBase>> getIssues() override;
    std::shared_ptr<ZARIssues::IssueBase> getShownIssue() override;
    bool hasIssuesToShow() override;
    bool hasBlockingIssue() override;
    void removeYesNoIssues() override;

    static uint64_t hashIdentifier (const std::string& identifier);

private:
    void _removeQueuedIssue (const std::shared_ptr<ZARIssues::IssueBase>& issue);

    juce::CriticalSection lock;
    /* A vector of pairs accepts two entries with the same number, so uniqueness is up to the code
       that adds. */
    std::vector<std::pair<uint64_t, std::shared_ptr<ZARIssues::IssueBase>>> queue;
    std::shared_ptr<ZARIssues::IssueBase> shownIssue;
};
