/*
 * Sets up a request that stores an address's answer in a file: the constructor fixes the kind of
 * request, and initialize supplies address, label and target.
 */
#include "services/ZARDownloadRequest.h"

ZARDownloadRequest::ZARDownloadRequest (ZARProcessorInterface* processorInterface)
    : ZARRequestBase ("Download Request", processorInterface)
{
    requestType = (int) ZARRequestType::DownloadToFile;
}

void ZARDownloadRequest::initialize (const juce::String& url, const juce::String& displayLabel, const juce::File& target)
{
    endpoint = url;
    label = displayLabel;
    targetFile = target;
    // Callbacks assigned before this call are overwritten, so a caller sets its own afterwards.
    onSuccess = [] (const ZARRequestResponse&) {};
    onFailure = [] (const ZARRequestResponse&) {};
}
