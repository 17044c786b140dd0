/*
 * Stands between the install offer and the file browser. Continue queues the quit-the-host
 * notification and reveals the installer; Cancel, present only when the update is optional, puts
 * the install offer back. Both actions return true, so this issue is removed whichever way the
 * user goes.
 */
#include "services/issues/InstallNewVersionConfirm.h"

#include "services/ZARFileReveal.h"
#include "services/issues/ForcedVersionInstallerPopup.h"
#include "services/issues/InstallNewVersion.h"
#include "services/issues/UpdateIssueParts.h"

ZARIssues::InstallNewVersionConfirm::InstallNewVersionConfirm (ZARProcessorInterface* processorInterface, juce::File installerFile,
                                                               juce::String versionText, bool isForced)
    : IssueBase (processorInterface)
    , installer (std::move (installerFile))
    , version (std::move (versionText))
    , forced (isForced)
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::InstallNewVersionConfirm::getButtonDescriptions()
{
    auto* processor = getProcessorInterface();
    ButtonDescription proceed { "Continue", [processor, file = installer, isForced = forced]
                                {
                                    // The forced flag travels on, so the next pop-up has no button
                                    // either when the update is required.
                                    UpdateIssueParts::queue (processor, std::make_shared<ForcedVersionInstallerPopup> (processor, isForced), false, false);
                                    ZARFileReveal::reveal (file);
                                    return true;
                                } };
    if (forced)
        return { proceed };

    ButtonDescription cancel { "Cancel", [processor, file = installer, v = version]
                               {
                                   // The earlier offer was removed when its Install action
                                   // returned true, so Cancel queues a new one from the same file
                                   // and version. The flag is false because a forced issue has no
                                   // Cancel button.
                                   UpdateIssueParts::queue (processor, std::make_shared<InstallNewVersion> (processor, file, v, false), false, false);
                                   // Sent after the offer is back in the queue: the pop-up is
                                   // asked to hide, while the update can still be taken up later.
                                   UpdateIssueParts::postToBus (processor, "HIDE_ACTIONABLE_ISSUE_POPUP");
                                   return true;
                               } };
    return { cancel, proceed };
}
