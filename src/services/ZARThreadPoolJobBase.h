#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARThreadPoolType.h"

#include <juce_core/juce_core.h>

// A shared job run on the pool of its type.
class ZARThreadPoolJobBase : public juce::ThreadPoolJob,
                             public ZARProcessorAccess
{
public:
    ZARThreadPoolJobBase (const juce::String& jobName, ZARThreadPoolType type, ZARProcessorInterface* processorInterface)
        : juce::ThreadPoolJob (jobName)
        , ZARProcessorAccess (processorInterface)
        , poolType (type)
    {
    }

    ZARThreadPoolType getPoolType() const { return poolType; }

private:
    const ZARThreadPoolType poolType;
};
