#pragma once

#include <juce_core/juce_core.h>

// One broadcast message: an id and up to four values.
struct ZARMessage
{
    juce::String id;
    juce::var arg1, arg2, arg3, arg4;
};
