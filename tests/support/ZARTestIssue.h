#pragma once

#include "services/issues/IssueBase.h"

// An issue with a given title and the flags the queue asks about; no processor behind it.
class ZARTestIssue : public ZARIssues::IssueBase
{
public:
    explicit ZARTestIssue (juce::String titleToUse, bool blockingToUse = false, bool showToUse = true)
        : IssueBase (nullptr)
        , title (std::move (titleToUse))
        , blocking (blockingToUse)
        , show (showToUse) {}

    std::vector<ButtonDescription> getButtonDescriptions() override { return { makeDismissButton() }; }
    juce::String getTitle() override { return title; }
    bool isBlocking() override { return blocking; }
    bool shouldShow() override { return show; }

private:
    const juce::String title;
    const bool blocking, show;
};
