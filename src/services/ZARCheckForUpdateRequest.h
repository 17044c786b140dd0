#pragma once

#include "services/ZARRequestBase.h"

// Asks the API server for the latest version; its user sets the callbacks.
class ZARCheckForUpdateRequest : public ZARRequestBase
{
public:
    explicit ZARCheckForUpdateRequest (ZARProcessorInterface* processorInterface);
};
