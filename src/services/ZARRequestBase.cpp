#include "services/ZARRequestBase.h"

ZARRequestBase::ZARRequestBase (const juce::String& requestName, juce::String requestAddress, ZARProcessorInterface* processorInterface)
    : ZARThreadPoolJobBase (requestName, ZARThreadPoolType::primaryAction, processorInterface)
    , address (std::move (requestAddress))
{
}

ZARRequestResponse ZARRequestBase::perform()
{
    ZARRequestResponse response;
    if (! address.startsWithIgnoreCase ("http://") && ! address.startsWithIgnoreCase ("https://"))
        return response; // no server configured: fail at once, offline

    int statusCode = 0;
    auto stream = juce::URL (address).createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                             .withConnectionTimeoutMs (5000)
                                                             .withStatusCode (&statusCode));
    if (stream == nullptr)
        return response;

    response.httpCode = statusCode;
    response.text = stream->readEntireStreamAsString();
    response.status = (statusCode >= 200 && statusCode < 300) ? ZARRequestStatus::success : ZARRequestStatus::serverFailure;
    return response;
}

juce::ThreadPoolJob::JobStatus ZARRequestBase::runJob()
{
    const auto response = perform();
    if (shouldExit())
        return jobHasFinished;

    if (response.status == ZARRequestStatus::success)
    {
        if (onSuccess)
            onSuccess (response);
    }
    else if (onFailure)
    {
        onFailure (response);
    }
    return jobHasFinished;
}
