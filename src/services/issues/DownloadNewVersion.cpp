/*
 * Offers a newer version for download, with wording, icon and buttons chosen by the forced flag.
 * Pressing Download clears the ignored version, queues a waiting notification if forced, and hands
 * a download job to the pools. The action then returns true, so this issue goes away while the job
 * runs on its own.
 */
#include "services/issues/DownloadNewVersion.h"

#include "core/ZARProcessorInterface.h"
#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARThreadPoolManagerInterface.h"
#include "services/ZARUpdateSettings.h"
#include "services/issues/ForcedVersionDownloadNotification.h"
#include "services/issues/UpdateIssueParts.h"

ZARIssues::DownloadNewVersion::DownloadNewVersion (ZARProcessorInterface* processorInterface, juce::String versionText, bool isForced)
    : IssueBase (processorInterface)
    , version (std::move (versionText))
    , forced (isForced)
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::DownloadNewVersion::getButtonDescriptions()
{
    auto* processor = getProcessorInterface();
    const auto isForced = forced;
    // The action captures copies instead of this, so it does not depend on the issue object
    // staying alive. The processor is a plain pointer and must outlive the button.
    ButtonDescription download { "Download", [processor, isForced]
                                 {
                                     // Choosing the update withdraws an earlier Ignore, whose
                                     // version would otherwise stay in the settings.
                                     resetLastIgnoredVersion (processor);
                                     // Queued before the job is added, so the notification is
                                     // already there when a forced InstallNewVersion, whose
                                     // constructor removes download notifications, takes over.
                                     if (isForced)
                                         UpdateIssueParts::queue (processor, std::make_shared<ForcedVersionDownloadNotification> (processor), false, false);
                                     if (auto* pools = processor != nullptr ? processor->getThreadPoolManager() : nullptr)
                                         pools->addJob (std::make_shared<ZARDownloadUpdateJob> (processor), {}, {});
                                     return true;
                                 } };

    // A forced update has no Ignore button, so the user cannot put it off from here.
    if (forced)
        return { download };
    return { UpdateIssueParts::makeIgnoreButton (processor), download };
}

juce::String ZARIssues::DownloadNewVersion::getTitle()
{
    if (forced)
        return "Version " + juce::String (ZARUpdateSettings::productVersion) + " is unsupported.";
    return "New update available";
}

juce::String ZARIssues::DownloadNewVersion::getDescription()
{
    if (forced)
        return "Please download and install the new version.";
    return "Version " + version + " is ready to download.";
}

ZARIssues::IssueIcon ZARIssues::DownloadNewVersion::getIcon() { return UpdateIssueParts::getUpdateIcon (forced); }

bool ZARIssues::DownloadNewVersion::shouldShow() { return UpdateIssueParts::shouldOfferUpdate (getProcessorInterface()); }
