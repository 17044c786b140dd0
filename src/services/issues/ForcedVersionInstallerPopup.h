#pragma once

#include "services/issues/Notification.h"

namespace ZARIssues
{
// Tells the user to quit the host and run the revealed installer. Forced, it stays until the instance ends.
class ForcedVersionInstallerPopup : public Notification
{
public:
    ForcedVersionInstallerPopup (ZARProcessorInterface* processorInterface, bool forced);

    std::vector<ButtonDescription> getButtonDescriptions() override;

    bool isForced() const { return forced; }

private:
    const bool forced;
};
} // namespace ZARIssues
