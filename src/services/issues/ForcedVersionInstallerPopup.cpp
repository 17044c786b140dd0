/*
 * Builds the quit-the-host notification, with the forced flag choosing its icon and whether it has
 * buttons.
 */
#include "services/issues/ForcedVersionInstallerPopup.h"

ZARIssues::ForcedVersionInstallerPopup::ForcedVersionInstallerPopup (ZARProcessorInterface* processorInterface, bool isForced)
    : Notification (processorInterface, "Update in progress", "Continue with installation after quitting your DAW.", "Please quit your DAW now.",
                    isForced ? getDefaultIssueIcon() : getDefaultNotificationIcon())
    , forced (isForced)
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::ForcedVersionInstallerPopup::getButtonDescriptions()
{
    // Without a button there is no action to return true, so the user cannot dismiss it.
    if (forced)
        return {};
    return Notification::getButtonDescriptions();
}
