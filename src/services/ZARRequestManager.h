#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARRequestManagerInterface.h"

#include <vector>

class ZARRequestManager : public ZARRequestManagerInterface,
                          public ZARProcessorAccess
{
public:
    explicit ZARRequestManager (ZARProcessorInterface* processorInterface);
    ~ZARRequestManager() override;

    std::shared_ptr<ZARRequestBase> addRequest (std::shared_ptr<ZARRequestBase> request) override;
    void resumeHeldRequests() override {}
    bool isNetworkConnected() override { return false; }
    bool isNetworkStateKnown() override { return false; }
    void updateNetworkState (ZARRequestBase&, const ZARRequestResponse&) override {}

private:
    std::vector<std::weak_ptr<ZARRequestBase>> requests;
};
