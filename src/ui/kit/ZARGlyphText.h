#pragma once

#include <juce_graphics/juce_graphics.h>

// Text whose sharp and flat signs are set in the accidental face at two thirds of the font's height:
// the UI face has no such glyphs, and a full-height sign would tower over the note letter.
// Left-justified and wrapped by word; callers set their own justification before drawing.
juce::AttributedString layoutGlyphText (const juce::String& text, const juce::Font& font, juce::Colour colour);
