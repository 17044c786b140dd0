#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// The program may not write a file (or its folder) it needs; names the path so the user can fix it.
class DiskPermissionsFailed : public IssueBase
{
public:
    DiskPermissionsFailed (ZARProcessorInterface* processorInterface, juce::File fileToName);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return "Missing disk permissions"; }
    juce::String getDescription() override;

    const juce::File& getFile() const { return file; }

private:
    juce::File file;
};
} // namespace ZARIssues
