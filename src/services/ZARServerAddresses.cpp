/*
 * Builds server addresses afresh on every call: the instance's staging flag picks the base, and an
 * environment variable takes precedence over the build's default. Nothing is cached here, so a
 * changed flag shows in the next address. An empty base passes through as an empty address.
 */
#include "services/ZARServerAddresses.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"

namespace
{
juce::String configured (const char* environmentName, const char* buildDefault)
{
    // The default applies when the variable is not set. A value of blanks trims to empty and so
    // counts as no server.
    return juce::SystemStats::getEnvironmentVariable (environmentName, buildDefault).trim();
}

bool isPointingToStaging (ZARProcessorInterface* processorInterface)
{
    // Without a processor or its global info the answer is false, which selects the non-staging
    // base.
    auto* globalInfo = processorInterface != nullptr ? processorInterface->getGlobalInfo() : nullptr;
    return globalInfo != nullptr && globalInfo->isPointingToStaging();
}

juce::String join (const juce::String& base, const juce::String& path)
{
    // Returns empty rather than a bare path. No slash is inserted, so base and path have to supply
    // it.
    return base.isEmpty() ? juce::String() : base + path;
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

juce::String ZARServerAddresses::makeApiAddress (ZARProcessorInterface* processorInterface, const juce::String& path)
{
    return join (getApiBase (isPointingToStaging (processorInterface)), path);
}

juce::String ZARServerAddresses::makeEventsAddress (ZARProcessorInterface* processorInterface, const juce::String& path)
{
    return join (getEventsBase (isPointingToStaging (processorInterface)), path);
}

bool ZARServerAddresses::hasApiServer (ZARProcessorInterface* processorInterface)
{
    return getApiBase (isPointingToStaging (processorInterface)).isNotEmpty();
}

bool ZARServerAddresses::hasEventsServer (ZARProcessorInterface* processorInterface)
{
    return getEventsBase (isPointingToStaging (processorInterface)).isNotEmpty();
}
