#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARThreadPoolJobBase.h"

#include <juce_core/juce_core.h>

struct ZARUpdateAnswer;

// Started by the Download button: asks the server again, fetches the installer into the version folder,
// checks it against the answer's SHA-256 and offers it for installing. Nothing downloaded is ever run
// or opened here. A download that was asked for and failed says so with its own notification.
class ZARDownloadUpdateJob : public ZARThreadPoolJobBase,
                             public ZARProcessorAccess
{
public:
    explicit ZARDownloadUpdateJob (ZARProcessorInterface* processorInterface);

    JobStatus runJob() override;

private:
    void _fetchInstaller (const ZARUpdateAnswer& answer);
    // True when nothing more is to be done: the installer was verified and offered, or the check was stopped.
    bool _offerIfVerified (const ZARUpdateAnswer& answer, const juce::File& installer, const juce::String& version, bool forced);
    void _onInstallerReady (const juce::File& installer, const juce::String& version, bool forced);
    void _onDownloadFailed();
};
