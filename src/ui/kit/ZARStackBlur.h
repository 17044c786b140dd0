#pragma once

#include <juce_graphics/juce_graphics.h>

// Stack blur of a single-channel (alpha only) image, in place: one horizontal pass over every row, then
// one vertical pass over every column, edge pixels repeated. The radius is clamped to 2..254, so 0 and 1
// blur like 2. An image with no rows or columns is left alone.
void applyStackBlur (juce::Image& singleChannelImage, int radius);
