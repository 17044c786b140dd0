#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <map>
#include <string>

// Makes a test server the proxy of every web request in this process, for the life of the object: what
// goes to any host and port, https included, reaches that server instead (as a CONNECT for https).
class ZARScopedProxy
{
public:
    explicit ZARScopedProxy (const juce::String& address)
    {
        for (auto* name : { "http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        {
            if (const auto* old = std::getenv (name))
                saved[name] = old;
            unsetenv (name);
        }
        for (auto* name : { "http_proxy", "https_proxy", "all_proxy" })
            setenv (name, address.toRawUTF8(), 1);
    }

    ~ZARScopedProxy()
    {
        for (auto* name : { "http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY" })
            unsetenv (name);
        for (const auto& [name, value] : saved)
            setenv (name.c_str(), value.c_str(), 1);
    }

private:
    std::map<std::string, std::string> saved;
};
