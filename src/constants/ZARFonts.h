#pragma once

#include <juce_graphics/juce_graphics.h>

// Typefaces made once from the embedded font data, on first use, and the fonts built from them.
// Fonts are returned by value; copies share the typeface through its reference count.
namespace ZARFonts
{
juce::Typeface::Ptr uiTypeface();         // Inter SemiBold, answered for the family "Inter"
juce::Typeface::Ptr monoTypeface();       // the monospaced display face
juce::Typeface::Ptr accidentalTypeface(); // sharp and flat signs inside note names

// The UI face at the given point heights.
juce::Font uiFont8();
juce::Font uiFont10();
juce::Font uiFont12();
juce::Font uiFont14();
juce::Font uiFont40();

juce::Font monoFont12();
} // namespace ZARFonts
