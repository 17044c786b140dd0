#pragma once

#include "services/ZARRequestBase.h"

// Connectivity probe queued once at start-up; its failure raises no connection issue.
class ZARPingTestRequest : public ZARRequestBase
{
public:
    explicit ZARPingTestRequest (ZARProcessorInterface* processorInterface);
};
