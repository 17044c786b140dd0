/*
 * Checks that sharps and flats, single and double, become # and b, while other text passes
 * through.
 */
#include "constants/ZARGlyphs.h"
#include "constants/ZARAccidentalGlyphs.h"

#include <gtest/gtest.h>

TEST (ZARAccidentalGlyphs, ReplacesEachAccidentalWithPlainCharacters)
{
    using namespace ZARGlyphs;
    EXPECT_EQ (replaceAccidentalGlyphs ("C" + sharp + "3 D" + flat + "4"), "C#3 Db4");
    EXPECT_EQ (replaceAccidentalGlyphs ("F" + doubleSharp + " B" + doubleFlat + "-1"), "F## Bbb-1");
    // Infinity and degree signs are not accidentals and must survive unchanged.
    EXPECT_EQ (replaceAccidentalGlyphs ("-" + infinity + " dB 90" + degree), "-" + infinity + " dB 90" + degree);
    EXPECT_EQ (replaceAccidentalGlyphs ({}), juce::String());
}
