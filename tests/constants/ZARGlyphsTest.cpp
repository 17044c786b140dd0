/*
 * Checks each glyph constant against a hand-written table of its code point and UTF-8 length, and
 * checks that the strings survive replacing and conversion. The table feeds two views of the same
 * string: its bytes, decoded here by codePointsOf, and its characters as juce::String reports
 * them. A constant built from wrongly decoded bytes would show up as extra code points or a wrong
 * byte count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants/ZARGlyphs.h"

namespace
{
struct GlyphCase
{
    const juce::String* glyph;
    const char* name;
    juce::uint32 codePoint;
    // Two bytes serve code points from 0x80 to 0x7FF, three go up to 0xFFFF, and four lie beyond,
    // as for the double accidentals.
    size_t utf8Bytes;
};

const std::vector<GlyphCase>& glyphCases()
{
    static const std::vector<GlyphCase> cases {
        { &ZARGlyphs::bullet, "bullet", 0x2022, 3 },
        { &ZARGlyphs::emDash, "emDash", 0x2014, 3 },
        { &ZARGlyphs::sun, "sun", 0x2600, 3 },
        { &ZARGlyphs::privateUseE131, "privateUseE131", 0xE131, 3 },
        { &ZARGlyphs::star, "star", 0x2605, 3 },
        { &ZARGlyphs::heart, "heart", 0x2665, 3 },
        { &ZARGlyphs::degree, "degree", 0x00B0, 2 },
        { &ZARGlyphs::times, "times", 0x00D7, 2 },
        { &ZARGlyphs::infinity, "infinity", 0x221E, 3 },
        { &ZARGlyphs::plusMinus, "plusMinus", 0x00B1, 2 },
        { &ZARGlyphs::arrowLeft, "arrowLeft", 0x2190, 3 },
        { &ZARGlyphs::arrowUp, "arrowUp", 0x2191, 3 },
        { &ZARGlyphs::arrowRight, "arrowRight", 0x2192, 3 },
        { &ZARGlyphs::arrowDown, "arrowDown", 0x2193, 3 },
        { &ZARGlyphs::arrowUpRight, "arrowUpRight", 0x2197, 3 },
        { &ZARGlyphs::longArrowRight, "longArrowRight", 0x27F6, 3 },
        { &ZARGlyphs::longArrowLeft, "longArrowLeft", 0x27F5, 3 },
        { &ZARGlyphs::arrowLeftRight, "arrowLeftRight", 0x2194, 3 },
        { &ZARGlyphs::longArrowLeftRight, "longArrowLeftRight", 0x27F7, 3 },
        { &ZARGlyphs::arrowUpDown, "arrowUpDown", 0x2195, 3 },
        { &ZARGlyphs::sharp, "sharp", 0x266F, 3 },
        { &ZARGlyphs::doubleSharp, "doubleSharp", 0x1D12A, 4 },
        { &ZARGlyphs::flat, "flat", 0x266D, 3 },
        { &ZARGlyphs::doubleFlat, "doubleFlat", 0x1D12B, 4 },
    };
    return cases;
}

// Decodes UTF-8 without JUCE, so the check does not rely on the class under test.
std::vector<juce::uint32> codePointsOf (const std::string& utf8)
{
    std::vector<juce::uint32> result;

    for (size_t i = 0; i < utf8.size();)
    {
        const auto lead = (unsigned char) utf8[i];
        // The lead byte tells the length of the sequence: 0xE2 lies below 0xF0 but not below 0xE0,
        // so it opens three bytes.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2
                                            : lead < 0xF0   ? 3
                                                            : 4;
        // The mask drops the length bits of the lead byte. For the bullet, E2 80 A2, the mask is
        // 0x0F and leaves 2; adding six bits from each following byte gives 0x80 and then 0x2022.
        juce::uint32 cp = length == 1 ? lead : (lead & (0xFFu >> (length + 1)));

        // The second condition keeps a sequence cut off at the end of the string from reading past
        // it.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | ((unsigned char) utf8[i + k] & 0x3Fu);

        result.push_back (cp);
        i += length;
    }

    return result;
}
} // namespace

TEST (ZARGlyphs, EachGlyphIsOneCodePoint)
{
    // A glyph added to the table must raise this count as well.
    ASSERT_EQ (glyphCases().size(), 24u); // plus the indent: 25 glyphs

    for (const auto& c : glyphCases())
    {
        const auto utf8 = c.glyph->toStdString();
        EXPECT_EQ (utf8.size(), c.utf8Bytes) << c.name;
        EXPECT_EQ (codePointsOf (utf8), std::vector<juce::uint32> { c.codePoint }) << c.name;

        // JUCE must see whole code points too, also outside the Basic Multilingual Plane.
        EXPECT_EQ (c.glyph->length(), 1) << c.name;
        EXPECT_EQ ((juce::uint32) (*c.glyph)[0], c.codePoint) << c.name;
    }
}

TEST (ZARGlyphs, IndentIsThreePlainSpaces)
{
    EXPECT_EQ (ZARGlyphs::indent.toStdString(), "   ");
}

TEST (ZARGlyphs, DoubleAccidentalsSurviveRoundTrips)
{
    const auto text = "C" + ZARGlyphs::doubleSharp + "3" + ZARGlyphs::doubleFlat;
    // Four characters, although the text takes 10 bytes in UTF-8: 1 + 4 + 1 + 4.
    EXPECT_EQ (text.length(), 4);
    EXPECT_EQ (text.replace (ZARGlyphs::doubleSharp, "##").replace (ZARGlyphs::doubleFlat, "bb"), "C##3bb");
    // In UTF-32 each code point is one unit, so a double accidental split into surrogate halves on
    // the way would not compare equal.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF32 (text.toUTF32())), text);
}
