#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// The maker's server answered that it is down for maintenance (HTTP 503). Cleared without user action once a server answers again.
class MaintenanceMode : public IssueBase
{
public:
    using IssueBase::IssueBase;

    std::vector<ButtonDescription> getButtonDescriptions() override { return { makeDismissButton() }; }
    juce::String getTitle() override { return "Maintenance mode"; }
    juce::String getDescription() override { return "Please try again later."; }
    juce::String getPrompt() override { return {}; }
};
} // namespace ZARIssues
