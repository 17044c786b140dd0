#pragma once

#include "services/issues/Notification.h"

namespace ZARIssues
{
// Holds the pop-up, without a button, while a forced update downloads.
class ForcedVersionDownloadNotification : public Notification
{
public:
    explicit ForcedVersionDownloadNotification (ZARProcessorInterface* processorInterface);

    std::vector<ButtonDescription> getButtonDescriptions() override { return {}; }
};
} // namespace ZARIssues
