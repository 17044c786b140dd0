#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// A question for the user with two buttons; each runs its action, if any, and removes the issue.
class YesNo : public IssueBase
{
public:
    YesNo (ZARProcessorInterface* processorInterface, juce::String title, juce::String description, juce::String prompt,
           std::function<void()> yesAction, std::function<void()> noAction, juce::String yesLabel, juce::String noLabel);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return title; }
    juce::String getDescription() override { return description; }
    juce::String getPrompt() override { return prompt; }

private:
    juce::String title, description, prompt;
    std::function<void()> yesAction, noAction;
    juce::String yesLabel, noLabel;
};
} // namespace ZARIssues
