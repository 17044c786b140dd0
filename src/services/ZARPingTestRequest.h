#pragma once

#include "services/ZARRequestBase.h"

// Connectivity probe queued once at start-up; only its outcome counts, and it raises no connection issue.
class ZARPingTestRequest : public ZARRequestBase
{
public:
    explicit ZARPingTestRequest (ZARProcessorInterface* processorInterface);
};
