#pragma once

#include "services/ZARThreadPoolJobBase.h"

// The update check, queued once per instance at start-up.
class ZARCheckForUpdateJob : public ZARThreadPoolJobBase
{
public:
    explicit ZARCheckForUpdateJob (ZARProcessorInterface* processorInterface)
        : ZARThreadPoolJobBase ("Update Job", ZARThreadPoolType::primaryAction, processorInterface)
    {
    }

    JobStatus runJob() override { return jobHasFinished; }
};
