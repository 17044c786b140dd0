#include "services/issues/DiskPermissionsFailed.h"

ZARIssues::DiskPermissionsFailed::DiskPermissionsFailed (ZARProcessorInterface* processorInterface, juce::File fileToName)
    : IssueBase (processorInterface)
    , file (std::move (fileToName))
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::DiskPermissionsFailed::getButtonDescriptions()
{
    return { { "OK", []
               { return true; } } };
}

juce::String ZARIssues::DiskPermissionsFailed::getDescription()
{
    return "Veloxen does not have permission to write to " + file.getFullPathName()
           + ". Please allow writing to this location (and its folder) and try again.";
}
