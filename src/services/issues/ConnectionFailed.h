#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// The maker's server cannot be reached. Cleared without user action once a server answers again.
class ConnectionFailed : public IssueBase
{
public:
    using IssueBase::IssueBase;

    std::vector<ButtonDescription> getButtonDescriptions() override { return { makeDismissButton() }; }
    juce::String getTitle() override { return "Connection failed"; }
    juce::String getDescription() override { return "Please check your internet connection."; }
    juce::String getPrompt() override { return {}; }
};
} // namespace ZARIssues
