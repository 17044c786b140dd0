/*
 * Offers an installer that is already on disk and passes the file, version and forced flag on to a
 * confirmation issue when the user presses Install. Nothing is launched at this step: the action
 * clears the ignored version, queues the confirmation and removes this issue by returning true.
 */
#include "services/issues/InstallNewVersion.h"

#include "services/ZARUpdateSettings.h"
#include "services/issues/InstallNewVersionConfirm.h"
#include "services/issues/UpdateIssueParts.h"

ZARIssues::InstallNewVersion::InstallNewVersion (ZARProcessorInterface* processorInterface, juce::File installerFile, juce::String versionText,
                                                 bool isForced)
    : IssueBase (processorInterface)
    , installer (std::move (installerFile))
    , version (std::move (versionText))
    , forced (isForced)
{
    // Constructing a forced issue is enough to remove the download notifications, even before it
    // is queued, so build one only when the download is over.
    if (forced)
        UpdateIssueParts::removeDownloadNotifications (processorInterface);
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::InstallNewVersion::getButtonDescriptions()
{
    auto* processor = getProcessorInterface();
    // File, version and flag are copied into the action, so it can still build the confirmation if
    // this issue is gone.
    ButtonDescription install { "Install", [processor, file = installer, v = version, isForced = forced]
                                {
                                    resetLastIgnoredVersion (processor);
                                    UpdateIssueParts::queue (processor, std::make_shared<InstallNewVersionConfirm> (processor, file, v, isForced), false, false);
                                    return true;
                                } };

    if (forced)
        return { install };
    // Only an optional update can be ignored; the forced case has returned with Install alone.
    return { UpdateIssueParts::makeIgnoreButton (processor), install };
}

juce::String ZARIssues::InstallNewVersion::getTitle() { return forced ? "Update required" : "New update available"; }

juce::String ZARIssues::InstallNewVersion::getDescription()
{
    return forced ? "Please install the new version." : "Version " + version + " is ready to install.";
}

ZARIssues::IssueIcon ZARIssues::InstallNewVersion::getIcon() { return UpdateIssueParts::getUpdateIcon (forced); }

bool ZARIssues::InstallNewVersion::shouldShow() { return UpdateIssueParts::shouldOfferUpdate (getProcessorInterface()); }
