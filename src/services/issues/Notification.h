#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// A message for the user with one "Dismiss" button that removes it. It holds the pop-up while queued.
class Notification : public IssueBase
{
public:
    Notification (ZARProcessorInterface* processorInterface, juce::String title, juce::String message, juce::String prompt,
                  IssueIcon icon = getDefaultNotificationIcon());

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return title; }
    juce::String getDescription() override { return message; }
    juce::String getPrompt() override { return prompt; }
    IssueIcon getIcon() override { return icon; }
    bool isBlocking() override { return true; }

protected:
    juce::String title, message, prompt;
    IssueIcon icon; // derived issues may swap the banner after construction
};
} // namespace ZARIssues
