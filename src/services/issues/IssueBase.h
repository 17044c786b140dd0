#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace ZARIssues
{
// A problem the user must act on, shown by the editor's issue pop-up until a button's action returns true.
class IssueBase : public ZARProcessorAccess
{
public:
    struct ButtonDescription
    {
        juce::String label;
        std::function<bool()> action;
    };

    explicit IssueBase (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}
    virtual ~IssueBase() = default;

    virtual std::vector<ButtonDescription> getButtonDescriptions() = 0;
    virtual juce::String getTitle() = 0;
    virtual juce::String getDescription() { return {}; }
    virtual juce::String getPrompt() { return "What would you like to do?"; }
    virtual std::string getIdentifier() { return (getTitle() + getDescription()).toStdString(); }
    virtual std::pair<const char*, size_t> getIcon();
    virtual bool isBlocking() { return false; }
    virtual bool shouldShow() { return true; }
    virtual bool isUpdateIssue() { return false; }
};
} // namespace ZARIssues
