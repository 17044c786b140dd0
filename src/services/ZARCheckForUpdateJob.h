#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARThreadPoolJobBase.h"

#include <functional>

struct ZARUpdateAnswer;

// The update check, queued once per instance at start-up: remembers the server's versions, prepares the
// new version's folder and changelog, removes the folders of older versions, and queues the Download or
// Install issue. Its own log lines are only for answers it refuses and work it could not finish.
class ZARCheckForUpdateJob : public ZARThreadPoolJobBase,
                             public ZARProcessorAccess
{
public:
    explicit ZARCheckForUpdateJob (ZARProcessorInterface* processorInterface);

    JobStatus runJob() override;

    // Deletes one stale file of a version folder; tests swap it to reach a refusal a privileged account never sees.
    std::function<bool (const juce::File&)> deleteFile = [] (const juce::File& file)
    { return file.deleteFile(); };

private:
    bool _cleanVersionFolder (const juce::File& versionFolder, const juce::File& installer);
    void _checkAnswer (const ZARUpdateAnswer& answer);
};
