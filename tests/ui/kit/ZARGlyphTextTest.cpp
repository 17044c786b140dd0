/*
 * Checks how a string is split into runs of an attributed string, with sharp and flat signs set in
 * a separate typeface at a smaller height. The tests look at the full styling of two runs, then at
 * the pattern of runs for a table of strings, and last at the unit in which ranges are counted.
 */
#include "ui/kit/ZARGlyphText.h"

#include "constants/ZARFonts.h"
#include "constants/ZARGlyphs.h"

#include <gtest/gtest.h>

namespace
{
// Compares typeface objects by pointer, so the height plays no part; it relies on
// accidentalTypeface() returning the same object on each call.
bool isAccidentalFace (const juce::Font& font)
{
    return font.getTypefacePtr().get() == ZARFonts::accidentalTypeface().get();
}
} // namespace

TEST (ZARGlyphText, SharpAndFlatSignsRunInTheAccidentalFaceAtTwoThirdsHeight)
{
    // A height of 15 makes the expected sign height exact: 15 * 2 / 3 = 10.
    const auto font = ZARFonts::uiFont10().withHeight (15.0f);
    const auto colour = juce::Colour (0xffe4e4eb);

    const auto text = layoutGlyphText ("F" + ZARGlyphs::sharp, font, colour);
    EXPECT_EQ (text.getText(), "F" + ZARGlyphs::sharp);
    ASSERT_EQ (text.getNumAttributes(), 2);

    const auto& letter = text.getAttribute (0);
    EXPECT_EQ (letter.range, juce::Range<int> (0, 1));
    EXPECT_EQ (letter.font, font);
    EXPECT_EQ (letter.colour, colour);

    const auto& sign = text.getAttribute (1);
    EXPECT_EQ (sign.range, juce::Range<int> (1, 2));
    EXPECT_TRUE (isAccidentalFace (sign.font));
    EXPECT_FLOAT_EQ (sign.font.getHeight(), 10.0f);
    EXPECT_EQ (sign.colour, colour);

    EXPECT_EQ (text.getJustification(), juce::Justification::left);
    EXPECT_EQ (text.getWordWrap(), juce::AttributedString::byWord);
    EXPECT_FLOAT_EQ (text.getLineSpacing(), 0.0f);
}

TEST (ZARGlyphText, OneRunPerChangeOfFace)
{
    const auto font = ZARFonts::uiFont12();
    struct Case
    {
        juce::String text;
        // One entry per expected run, in text order: true for the accidental face.
        std::vector<bool> runsInAccidentalFace;
    };
    const Case cases[] = {
        { "Dorian", { false } },
        { "C" + ZARGlyphs::sharp + " minor", { false, true, false } },
        { "B" + ZARGlyphs::flat + ZARGlyphs::flat + "7", { false, true, false } }, // neighbouring signs share a run
        { ZARGlyphs::flat + "9", { true, false } },                                // a sign first
        { "C" + ZARGlyphs::doubleSharp, { false } },                               // only sharp and flat change face
        { "E" + ZARGlyphs::flat + "/D" + ZARGlyphs::sharp, { false, true, false, true } },
        { {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto text = layoutGlyphText (c.text, font, juce::Colours::white);
        EXPECT_EQ (text.getText(), c.text);
        // A wrong count ends the test here, since the loop below indexes the expected runs by
        // attribute; the empty text expects no runs at all.
        ASSERT_EQ (text.getNumAttributes(), (int) c.runsInAccidentalFace.size()) << c.text;
        for (int i = 0; i < text.getNumAttributes(); ++i)
            EXPECT_EQ (isAccidentalFace (text.getAttribute (i).font), c.runsInAccidentalFace[(size_t) i]) << c.text << " run " << i;
    }
}

TEST (ZARGlyphText, CodePointsOutsideTheBasicPlaneStayWhole)
{
    // A double sharp is one code point of four UTF-8 bytes; the runs count code points.
    const auto text = layoutGlyphText (ZARGlyphs::doubleSharp + ZARGlyphs::sharp, ZARFonts::uiFont10(), juce::Colours::white);
    ASSERT_EQ (text.getNumAttributes(), 2);
    // Counted in UTF-16 units the double sharp would take two, giving ranges 0 to 2 and 2 to 3.
    EXPECT_EQ (text.getAttribute (0).range, juce::Range<int> (0, 1));
    EXPECT_EQ (text.getAttribute (1).range, juce::Range<int> (1, 2));
}
