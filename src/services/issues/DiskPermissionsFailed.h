#pragma once

#include "services/issues/IssueBase.h"

namespace ZARIssues
{
// The program may not write a file or folder it needs; names the path so the user can grant access.
class DiskPermissionsFailed : public IssueBase
{
public:
    DiskPermissionsFailed (ZARProcessorInterface* processorInterface, juce::File path);

    std::vector<ButtonDescription> getButtonDescriptions() override;
    juce::String getTitle() override { return "Incorrect " + kind + " permissions"; }
    juce::String getDescription() override { return "Please grant write access to:\n" + path.getFullPathName(); }

    const juce::File& getPath() const { return path; }
    const juce::String& getKind() const { return kind; }

    // The reveal looks this many folders up for one that exists, so a deep missing path still shows something near it.
    static constexpr int maxRevealAncestorSteps = 8;

private:
    juce::File path;
    juce::String kind; // "folder" or "file"
};
} // namespace ZARIssues
