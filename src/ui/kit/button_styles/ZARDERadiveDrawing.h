#pragma once

#include "constants/ZARFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the three monochrome collaboration styles share.
namespace ZARDERadiveDrawing
{
// The box's corner size, never more than half the smaller side.
float cornerFor (float cornerSize, int w, int h);

// The upper-cased button text at the top left of (9, 0, w - 18, h), in the context's font and colour;
// the button text itself stays as it is.
void drawInsetText (juce::Graphics& g, const juce::Button& button);
} // namespace ZARDERadiveDrawing
