#include "ui/kit/ZARGlyphText.h"

#include "constants/ZARFonts.h"
#include "constants/ZARGlyphs.h"

juce::AttributedString layoutGlyphText (const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    juce::AttributedString result;
    result.setLineSpacing (0.0f);
    result.setJustification (juce::Justification::left);
    result.setWordWrap (juce::AttributedString::byWord);
    result.setReadingDirection (juce::AttributedString::natural);

    const auto smallFont = juce::Font (ZARFonts::accidentalTypeface()).withHeight (2.0f * (font.getHeight() / 3.0f));

    // One code point at a time; append merges neighbours of equal style, so runs change only with the face.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto glyph = juce::String::charToString (p.getAndAdvance());
        const auto isAccidental = glyph == ZARGlyphs::sharp || glyph == ZARGlyphs::flat;
        result.append (glyph, isAccidental ? smallFont : font, colour);
    }

    return result;
}
