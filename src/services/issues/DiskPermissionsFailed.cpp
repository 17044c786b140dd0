#include "services/issues/DiskPermissionsFailed.h"

#include "services/ZARFileReveal.h"

namespace
{
// The file the plug-in failed to write is often one it was about to create; its folder is what the user can fix.
juce::File nameablePath (const juce::File& path)
{
    if (path.getFullPathName().isEmpty() || ! path.exists())
        return path.getParentDirectory();
    return path;
}
} // namespace

ZARIssues::DiskPermissionsFailed::DiskPermissionsFailed (ZARProcessorInterface* processorInterface, juce::File pathToName)
    : IssueBase (processorInterface)
    , path (nameablePath (pathToName))
    , kind (path.isDirectory() ? "folder" : "file")
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::DiskPermissionsFailed::getButtonDescriptions()
{
    const auto target = path;
    return { makeDismissButton(),
             { "Reveal " + kind, [target]
               {
                   auto shown = target;
                   for (int step = 0; step < maxRevealAncestorSteps && ! shown.exists(); ++step)
                       shown = shown.getParentDirectory();
                   ZARFileReveal::reveal (shown);
                   return true;
               } } };
}
