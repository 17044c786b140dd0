#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/issues/IssueIcon.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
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
        std::function<bool()> action; // message thread; true removes the issue
    };

    explicit IssueBase (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}
    virtual ~IssueBase() = default;

    virtual std::vector<ButtonDescription> getButtonDescriptions() = 0;
    virtual juce::String getTitle() = 0;
    virtual juce::String getDescription() { return {}; }
    virtual juce::String getPrompt() { return "What would you like to do?"; }
    virtual std::string getIdentifier() { return (getTitle() + getDescription()).toStdString(); }
    virtual IssueIcon getIcon() { return getDefaultIssueIcon(); }
    virtual bool isBlocking() { return false; }
    virtual bool shouldShow() { return true; }
    virtual bool isUpdateIssue() { return false; }

    // "Dismiss": removes the issue and does nothing else.
    static ButtonDescription makeDismissButton();

    // Written by the issue queue when it accepts the issue; 0 until then, so an object the queue never
    // took matches nothing on removal or selection. Atomic because raisers may read it on their own thread.
    std::atomic<uint64_t> identifierHash { 0 };

private:
    JUCE_DECLARE_NON_COPYABLE (IssueBase)
};
} // namespace ZARIssues
