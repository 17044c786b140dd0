/*
 * Builds the latest-version query, sending the plug-in's own version as a parameter, and offers a
 * helper that performs it on the calling thread.
 */
#include "services/ZARCheckForUpdateRequest.h"

#include "services/ZARServerAddresses.h"

ZARCheckForUpdateRequest::ZARCheckForUpdateRequest (ZARProcessorInterface* processorInterface)
    : ZARRequestBase ("Update Request", processorInterface)
{
    requestType = (int) ZARRequestType::WebRequest;
    endpoint = ZARServerAddresses::makeApiAddress (processorInterface, "/api/v2/products/veloxen/versions/latest");
    queryParameters.set ("product_version", JucePlugin_VersionString);
    suppressNetworkIssue = true;
}

ZARRequestResponse ZARCheckForUpdateRequest::performOnThisThread (ZARProcessorInterface* processorInterface)
{
    // This local request is destroyed on return, so the caller gets the response by value.
    ZARCheckForUpdateRequest request (processorInterface);
    request.onSuccess = [] (const ZARRequestResponse&) {};
    request.onFailure = [] (const ZARRequestResponse&) {};
    return request.perform();
}
