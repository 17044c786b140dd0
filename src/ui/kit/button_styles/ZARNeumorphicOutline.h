#pragma once

#include <juce_graphics/juce_graphics.h>

// The outline shapes of the neumorphic styles for a button of w by h pixels.
namespace ZARNeumorphicOutline
{
// Rounded ends of radius (h - 1) / 2 on the half-pixel inset box.
juce::Path pill (int w, int h);
// One pixel in, ends of radius h / 2: room for the disc drawn inside when on.
juce::Path insetPill (int w, int h);
juce::Path ellipse (int w, int h);
juce::Path roundedBox (int w, int h, float cornerSize);
} // namespace ZARNeumorphicOutline
