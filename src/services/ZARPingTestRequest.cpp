#include "services/ZARPingTestRequest.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARServerAddresses.h"

namespace
{
juce::String healthAddress (ZARProcessorInterface* processorInterface)
{
    auto* globalInfo = processorInterface->getGlobalInfo();
    const bool staging = globalInfo != nullptr && globalInfo->isPointingToStaging();
    const auto base = ZARServerAddresses::getApiBase (staging);
    return base.isEmpty() ? juce::String() : base + "/api/v1/health";
}
} // namespace

ZARPingTestRequest::ZARPingTestRequest (ZARProcessorInterface* processorInterface)
    : ZARRequestBase ("Ping Test", healthAddress (processorInterface), processorInterface)
{
    onSuccess = [] (const ZARRequestResponse&) {};
    onFailure = [] (const ZARRequestResponse&) {};
    suppressConnectionIssues = true;
}
