#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARFunnelPoints.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One tracked stretch of use, reported as a start and an end event.
class ZARFunnelBase : public ZARProcessorAccess
{
public:
    explicit ZARFunnelBase (ZARProcessorInterface* processorInterface);
    virtual ~ZARFunnelBase() = default;

    virtual void start() = 0;
    // The caller sets exitPoint first.
    virtual void end() = 0;

    int64_t startTimeMs = 0;
    juce::String funnelId;
    ZARFunnelEntryPoint entryPoint = ZARFunnelEntryPoint::Uninitialized;
    ZARFunnelExitPoint exitPoint = ZARFunnelExitPoint::Uninitialized;
};
