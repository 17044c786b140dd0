#pragma once

#include <juce_core/juce_core.h>

// One layer of a soft shadow: a plain record, copied by value.
struct ZARShadowEntry
{
    juce::uint32 colour = 0; // ARGB
    juce::int32 offsetX = 0; // pixels, positive = right
    juce::int32 offsetY = 0; // pixels, positive = down
    juce::int32 radius = 0;  // blur radius in pixels
    juce::int32 spread = 0;  // growth (drop) or shrink (inner) of the shape; 0 in every built-in type
    bool inner = false;      // true: inside the shape, along its outline
};
