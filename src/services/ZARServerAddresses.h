#pragma once

#include <juce_core/juce_core.h>

class ZARProcessorInterface;

// Base addresses of the maker's servers. They are configuration: build options, overridable at start-up
// through environment variables. Empty means there is no server and requests fail at once, offline.
namespace ZARServerAddresses
{
juce::String getApiBase (bool staging);
juce::String getEventsBase (bool staging);
juce::String getWebsite();

// The base the instance points at ("POINT_TO_STAGING") followed by the path; empty when that base is.
juce::String makeApiAddress (ZARProcessorInterface* processorInterface, const juce::String& path);
juce::String makeEventsAddress (ZARProcessorInterface* processorInterface, const juce::String& path);

// Whether the base the instance points at is configured; without one no request of that server is made.
bool hasApiServer (ZARProcessorInterface* processorInterface);
bool hasEventsServer (ZARProcessorInterface* processorInterface);
} // namespace ZARServerAddresses
