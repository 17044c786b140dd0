#pragma once

#include "ui/kit/ZARSVGIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The filled tab with one swept edge that the left and right distortion tabs draw as mirror images.
namespace ZARSweptTabDrawing
{
enum class Side
{
    left, // swept edge on the left
    right
};

// Starts at the bottom of the swept side, curves up to the top edge at 40 % of the width from that side.
juce::Path shape (Side side, int w, int h);

// Fills and strokes (2 pixels) the shape in fill, then draws the icon in iconColour at natural size,
// centred on the flat part's middle.
void paint (juce::Graphics& g, Side side, int w, int h, juce::uint32 fill, ZARSVGIcon& icon, juce::uint32 iconColour);
} // namespace ZARSweptTabDrawing
