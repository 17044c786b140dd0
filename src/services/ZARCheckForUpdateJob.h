#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARThreadPoolJobBase.h"

// The update check, queued once per instance at start-up.
class ZARCheckForUpdateJob : public ZARThreadPoolJobBase,
                             public ZARProcessorAccess
{
public:
    explicit ZARCheckForUpdateJob (ZARProcessorInterface* processorInterface)
        : ZARThreadPoolJobBase ("Update Job", ZARThreadPoolType::primaryAction)
        , ZARProcessorAccess (processorInterface)
    {
    }

    JobStatus runJob() override { return jobHasFinished; }
};
