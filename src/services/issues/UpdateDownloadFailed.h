#pragma once

#include "services/issues/Notification.h"

namespace ZARIssues
{
// An update download that was asked for did not give a verified installer. Takes the place of the
// "Download in progress" notification, so a forced update does not block the instance for nothing.
class UpdateDownloadFailed : public Notification
{
public:
    explicit UpdateDownloadFailed (ZARProcessorInterface* processorInterface)
        : Notification (processorInterface, "Update download failed", "The new version could not be downloaded. Please try again later.", {})
    {
    }
};
} // namespace ZARIssues
