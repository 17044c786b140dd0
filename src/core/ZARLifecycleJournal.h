#pragma once

#include <juce_core/juce_core.h>

// Records the construction and destruction of an instance's services while a test enables it, so the
// start-up and shut-down orders can be checked from outside. Disabled, it costs one relaxed load.
class ZARLifecycleJournal
{
public:
    static void setEnabled (bool enabled);
    static void record (const char* event);
    static juce::StringArray take();
};
