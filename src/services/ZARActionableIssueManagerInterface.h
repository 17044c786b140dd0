#pragma once

#include "services/issues/IssueBase.h"

#include <deque>
#include <memory>

// The per-instance queue of problems the user must act on, with one current issue. An issue's identity is
// the hash of its identifier; the queue holds at most one issue per identity. Any thread may call in.
class ZARActionableIssueManagerInterface
{
public:
    using IssueQueue = std::deque<std::shared_ptr<ZARIssues::IssueBase>>;

    virtual void addIssue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show, bool notify) = 0;
    virtual void removeIssue (std::shared_ptr<ZARIssues::IssueBase> issue) = 0;
    virtual void setCurrentIssue (std::shared_ptr<ZARIssues::IssueBase> issue) = 0;
    virtual void showAdjacentIssue (bool previous) = 0;
    virtual std::shared_ptr<ZARIssues::IssueBase> getCurrentIssue() = 0;
    virtual bool containsIssue (std::shared_ptr<ZARIssues::IssueBase> issue) = 0;
    virtual bool hasIssues() = 0;
    virtual IssueQueue getIssues() = 0;
    virtual int getNumIssues() = 0;
    virtual int getCurrentIssuePosition() = 0;
    virtual bool hasIssuesToShow() = 0;
    virtual void removeYesNoIssues() = 0;
    virtual bool hasBlockingIssue() = 0;

    virtual ~ZARActionableIssueManagerInterface() = default;
};
