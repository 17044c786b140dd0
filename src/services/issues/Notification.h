#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// A message for the user with one "Dismiss" button that removes it.
class Notification : public IssueBase
{
public:
    Notification (ZARProcessorInterface* processorInterface, const char* iconSvg, size_t iconSize, juce::String title,
                  juce::String description, juce::String prompt);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return title; }
    juce::String getDescription() override { return description; }
    juce::String getPrompt() override { return prompt; }
    std::pair<const char*, size_t> getIcon() override { return { icon, iconSize }; }

private:
    const char* icon;
    size_t iconSize;
    juce::String title, description, prompt;
};
} // namespace ZARIssues
