/*
 * Turns accidental glyphs into plain letters and signs through four chained replacements, each
 * working on the previous one's result.
 */
#include "constants/ZARAccidentalGlyphs.h"

#include "constants/ZARGlyphs.h"

juce::String replaceAccidentalGlyphs (const juce::String& text)
{
    return text.replace (ZARGlyphs::doubleSharp, "##")
        .replace (ZARGlyphs::doubleFlat, "bb")
        .replace (ZARGlyphs::sharp, "#")
        .replace (ZARGlyphs::flat, "b");
}
