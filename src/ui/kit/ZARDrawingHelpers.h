#pragma once

#include <juce_graphics/juce_graphics.h>

// Paint helpers shared by views and control faces. Message thread; no state.

// "Modulation Depth" tooltip: title line, blank line, body naming what the control modulates.
juce::String buildModulationDepthTooltip (const juce::String& description);

// Hover darkening: each channel divided by 1.4, truncated; alpha kept.
juce::Colour darkenedForHover (juce::Colour colour);

// Raised floating panel: vertical fill gradient and a 1-pixel gradient outline.
void fillPanelGradient (juce::Graphics& g, juce::Rectangle<int> area, float cornerSize);

// Sunken panel: dark fill with an 8-pixel shade under the top edge.
void fillInsetPanel (juce::Graphics& g, juce::Rectangle<int> area, float cornerSize);

// Inner shadow along the inside of an outline, darkest at its top edge.
void drawClippedToPath (juce::Graphics& g, juce::Path outline, juce::Colour colour);

// Angular gradient about the area's centre: position 0 lies left of the centre, colours advance
// clockwise, and a rotation of 1.25 turns the pattern once. Only the gradient's stops and length count.
void fillConicGradient (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area, float rotation);
// How many colours the conic fill resolves for the gradient.
int getConicGradientTableSize (const juce::ColourGradient& gradient);

// Closed crescent: the right half of an a-by-b ellipse out from the bottom, back along the right half of
// the circle of radius b; rotated about the origin, then moved to (x, y).
juce::Path createArcPath (float x, float y, float a, float b, float rotation);
