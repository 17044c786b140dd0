#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// The installer of a newer version lies verified on disk; Install asks the user to confirm. A forced
// one takes the place of the "Download in progress" notification.
class InstallNewVersion : public IssueBase
{
public:
    InstallNewVersion (ZARProcessorInterface* processorInterface, juce::File installer, juce::String version, bool forced);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override;
    juce::String getDescription() override;
    IssueIcon getIcon() override;
    bool isBlocking() override { return forced; }
    bool shouldShow() override;
    bool isUpdateIssue() override { return true; }

    const juce::File& getInstaller() const { return installer; }
    const juce::String& getVersion() const { return version; }
    bool isForced() const { return forced; }

private:
    const juce::File installer;
    const juce::String version;
    const bool forced;
};
} // namespace ZARIssues
