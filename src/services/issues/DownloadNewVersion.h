#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// A newer version exists and its installer is not on disk yet; Download fetches it in a pool job.
// Forced (this version is no longer supported): blocking, and Download is the only way on.
class DownloadNewVersion : public IssueBase
{
public:
    DownloadNewVersion (ZARProcessorInterface* processorInterface, juce::String version, bool forced);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override;
    juce::String getDescription() override;
    IssueIcon getIcon() override;
    bool isBlocking() override { return forced; }
    bool shouldShow() override;
    bool isUpdateIssue() override { return true; }

    const juce::String& getVersion() const { return version; }
    bool isForced() const { return forced; }

private:
    const juce::String version;
    const bool forced;
};
} // namespace ZARIssues
