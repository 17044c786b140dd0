#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARRequestManagerInterface.h"

class ZARRequestManager : public ZARRequestManagerInterface,
                          public ZARProcessorAccess
{
public:
    explicit ZARRequestManager (ZARProcessorInterface* processorInterface);
    ~ZARRequestManager() override;

    void addRequest (std::shared_ptr<ZARRequestBase> request) override;

private:
    juce::CriticalSection lock;
    std::vector<std::weak_ptr<ZARRequestBase>> requests;
};
