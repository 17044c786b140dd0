#pragma once

#include "services/ZARThreadPoolJobBase.h"

#include <functional>
#include <optional>

enum class ZARRequestStatus
{
    success = 0,
    networkFailure,
    serverFailure,
    cancelled
};

struct ZARRequestResponse
{
    ZARRequestStatus status = ZARRequestStatus::networkFailure;
    std::optional<int> httpCode;
    std::optional<juce::String> text;
};

// One HTTP request run as a pool job; the callbacks run on the pool thread.
class ZARRequestBase : public ZARThreadPoolJobBase
{
public:
    ZARRequestBase (const juce::String& requestName, juce::String address, ZARProcessorInterface* processorInterface);

    const juce::String& getAddress() const { return address; }
    juce::String getDataString() const { return getJobName() + " " + address; }

    std::function<void (const ZARRequestResponse&)> onSuccess;
    std::function<void (const ZARRequestResponse&)> onFailure;
    bool suppressConnectionIssues = false;

    JobStatus runJob() override;

protected:
    virtual ZARRequestResponse perform();

private:
    juce::String address;
};
