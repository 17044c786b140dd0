#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// A question for the user with two buttons; each runs its action, if any, and removes the issue.
// It holds the pop-up while queued.
class YesNo : public IssueBase
{
public:
    YesNo (ZARProcessorInterface* processorInterface, juce::String title, juce::String message, juce::String prompt,
           std::function<void()> yesAction, std::function<void()> noAction, juce::String yesLabel, juce::String noLabel);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return title; }
    juce::String getDescription() override { return message; }
    juce::String getPrompt() override { return prompt; }
    IssueIcon getIcon() override { return icon; }
    bool isBlocking() override { return true; }

private:
    juce::String title, message, prompt;
    std::function<void()> yesAction, noAction;
    juce::String yesLabel, noLabel;
    IssueIcon icon = getDefaultIssueIcon();
};
} // namespace ZARIssues
