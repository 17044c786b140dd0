#pragma once

#include "services/ZARRequestBase.h"

// Downloads one address into a file, with one retry after a refusal.
class ZARDownloadRequest : public ZARRequestBase
{
public:
    explicit ZARDownloadRequest (ZARProcessorInterface* processorInterface);

    void initialize (const juce::String& url, const juce::String& displayLabel, const juce::File& target);

    bool shouldRetryAfterResponse (const ZARRequestResponse&) override { return true; }
};
