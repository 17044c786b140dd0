#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// The maker folder could not be made: the installation is broken.
class NoDiskAccess : public IssueBase
{
public:
    using IssueBase::IssueBase;

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return "Missing support directory"; }
    juce::String getDescription() override { return "The required support directory is unavailable."; }
    juce::String getPrompt() override { return "Please quit and re-install the plugin."; }
    std::string getIdentifier() override { return "NO_DISK_ACCESS"; }
    bool isBlocking() override { return true; }
};
} // namespace ZARIssues
