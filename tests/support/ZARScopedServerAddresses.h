#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points the API and event server addresses at a test server for the life of the object.
class ZARScopedServerAddresses
{
public:
    explicit ZARScopedServerAddresses (const juce::String& base)
    {
        for (auto* name : names)
            setenv (name, base.toRawUTF8(), 1);
    }

    ~ZARScopedServerAddresses()
    {
        for (auto* name : names)
            unsetenv (name);
    }

private:
    static constexpr const char* names[] { "VELOXEN_API_BASE_URL", "VELOXEN_API_STAGING_BASE_URL", "VELOXEN_EVENTS_BASE_URL", "VELOXEN_EVENTS_STAGING_BASE_URL" };
};
