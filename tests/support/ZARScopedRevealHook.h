#pragma once

#include "services/ZARFileReveal.h"

#include <vector>

// Records every reveal instead of starting a file browser, for the life of the object.
class ZARScopedRevealHook
{
public:
    ZARScopedRevealHook()
        : previous (ZARFileReveal::exchangeHook ([this] (const juce::File& file)
                                                 { revealed.push_back (file); }))
    {
    }

    ~ZARScopedRevealHook() { ZARFileReveal::exchangeHook (previous); }

    std::vector<juce::File> revealed;

private:
    ZARFileReveal::Hook previous;
};
