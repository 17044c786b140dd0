#pragma once

#include "services/issues/IssueBase.h"

#include <memory>

// The queue of problems the user must act on, as every subsystem sees it.
class ZARActionableIssueManagerInterface
{
public:
    virtual ~ZARActionableIssueManagerInterface() = default;

    virtual void addIssue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show, bool notify) = 0;
    virtual std::vector<std::shared_ptr<ZARIssues::IssueBase>> getIssues() = 0;
    virtual std::shared_ptr<ZARIssues::IssueBase> getShownIssue() = 0;
    // Some queued issue asks to be shown or is blocking.
    virtual bool hasIssuesToShow() = 0;
    virtual bool hasBlockingIssue() = 0;
    // Drops every queued yes/no question, one removal at a time; other issues stay.
    virtual void removeYesNoIssues() = 0;
};
