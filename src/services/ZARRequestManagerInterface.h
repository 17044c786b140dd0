#pragma once

#include "services/ZARRequestBase.h"

#include <memory>
#include <unordered_map>

// Queues requests on their pools and tracks connectivity from every response the request layer reports.
class ZARRequestManagerInterface
{
public:
    virtual ~ZARRequestManagerInterface() = default;

    virtual std::shared_ptr<ZARRequestBase> addRequest (std::shared_ptr<ZARRequestBase> request) = 0;
    virtual void resumeHeldRequests() = 0;
    virtual bool isNetworkConnected() = 0;
    virtual bool isNetworkStateKnown() = 0;
    virtual void updateNetworkState (ZARRequestBase& request, const ZARRequestResponse& response) = 0;

protected:
    using RequestTable = std::unordered_map<juce::String, std::shared_ptr<ZARRequestBase>>;

    // Keyed by the request's data string.
    RequestTable activeRequests;
    RequestTable heldRequests;
    juce::CriticalSection requestLock; // taken before the pool manager's and the bus's locks
};
