#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// Asks the user to quit the host once the installer runs. Continue only shows the installer in the file
// browser: the plug-in never starts it.
class InstallNewVersionConfirm : public IssueBase
{
public:
    InstallNewVersionConfirm (ZARProcessorInterface* processorInterface, juce::File installer, juce::String version, bool forced);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return "DAW restart required"; }
    juce::String getDescription() override { return "Please quit your DAW once installation begins."; }

    const juce::File& getInstaller() const { return installer; }
    const juce::String& getVersion() const { return version; }
    bool isForced() const { return forced; }

private:
    const juce::File installer;
    const juce::String version;
    const bool forced;
};
} // namespace ZARIssues
