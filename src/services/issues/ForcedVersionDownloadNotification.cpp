/*
 * Fills the notification with its fixed waiting text and replaces its icon with the download
 * banner in the constructor body.
 */
#include "services/issues/ForcedVersionDownloadNotification.h"

#include "constants/ZARBinaryAssets.h"

ZARIssues::ForcedVersionDownloadNotification::ForcedVersionDownloadNotification (ZARProcessorInterface* processorInterface)
    : Notification (processorInterface, "Download in progress", "Please wait", {})
{
    const auto banner = ZARBinaryAssets::issueDownload();
    icon = { banner.data, banner.size };
}
