#pragma once

#include <juce_core/juce_core.h>

// Base addresses of the maker's servers. They are configuration: build options, overridable at start-up
// through environment variables. Empty means there is no server and requests fail at once, offline.
namespace ZARServerAddresses
{
juce::String getApiBase (bool staging);
juce::String getEventsBase (bool staging);
juce::String getWebsite();
} // namespace ZARServerAddresses
