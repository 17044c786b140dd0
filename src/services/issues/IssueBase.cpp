/*
 * Dismiss captures nothing, since returning true alone removes the issue.
 */
#include "services/issues/IssueBase.h"

ZARIssues::IssueBase::ButtonDescription ZARIssues::IssueBase::makeDismissButton()
{
    return { "Dismiss", []
             { return true; } };
}
