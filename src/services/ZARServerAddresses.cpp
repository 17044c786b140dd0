#include "services/ZARServerAddresses.h"

namespace
{
juce::String configured (const char* environmentName, const char* buildDefault)
{
    return juce::SystemStats::getEnvironmentVariable (environmentName, buildDefault).trim();
}
} // namespace

juce::String ZARServerAddresses::getApiBase (bool staging)
{
    return staging ? configured ("VELOXEN_API_STAGING_BASE_URL", VELOXEN_API_STAGING_BASE_URL)
                   : configured ("VELOXEN_API_BASE_URL", VELOXEN_API_BASE_URL);
}

juce::String ZARServerAddresses::getEventsBase (bool staging)
{
    return staging ? configured ("VELOXEN_EVENTS_STAGING_BASE_URL", VELOXEN_EVENTS_STAGING_BASE_URL)
                   : configured ("VELOXEN_EVENTS_BASE_URL", VELOXEN_EVENTS_BASE_URL);
}

juce::String ZARServerAddresses::getWebsite()
{
    return configured ("VELOXEN_COMPANY_WEBSITE", JucePlugin_ManufacturerWebsite);
}
