#pragma once

#include <juce_core/juce_core.h>

// Host texts carry plain characters only: sharp, flat, double sharp and double flat glyphs become
// "#", "b", "##" and "bb". Every other character is kept.
juce::String replaceAccidentalGlyphs (const juce::String& text);
