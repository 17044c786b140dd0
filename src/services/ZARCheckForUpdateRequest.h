#pragma once

#include "services/ZARRequestBase.h"

// Asks the API server for the latest version; its user sets the callbacks.
class ZARCheckForUpdateRequest : public ZARRequestBase
{
public:
    explicit ZARCheckForUpdateRequest (ZARProcessorInterface* processorInterface);

    // Asks on the calling thread with callbacks that do nothing; the update jobs read only the response.
    static ZARRequestResponse performOnThisThread (ZARProcessorInterface* processorInterface);
};
