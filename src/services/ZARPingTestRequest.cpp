/*
 * Prepares a web GET to the health path; its callbacks do nothing, so the outcome reaches the
 * program through the base class's updateNetworkState call.
 */
#include "services/ZARPingTestRequest.h"

#include "services/ZARServerAddresses.h"

ZARPingTestRequest::ZARPingTestRequest (ZARProcessorInterface* processorInterface)
    : ZARRequestBase ("Ping Test", processorInterface)
{
    requestType = (int) ZARRequestType::WebRequest;
    endpoint = ZARServerAddresses::makeApiAddress (processorInterface, "/api/v1/health");
    onSuccess = [] (const ZARRequestResponse&) {};
    onFailure = [] (const ZARRequestResponse&) {};
    suppressNetworkIssue = true;
}
