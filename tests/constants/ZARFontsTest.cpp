/*
 * Checks the embedded typefaces from two sides: the raw font file and what JUCE makes of it.
 * fontMapsCharacter parses the bytes of a ZARBinaryAsset itself, while hasGlyph asks a loaded
 * juce::Typeface for a glyph and its outline. The coverage test needs both answers for a
 * character, because the first proves the file lists it and the second that it draws. The other
 * tests cover loading, sharing of one typeface object between fonts, point sizes and even advances
 * of the mono face.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "constants/ZARGlyphs.h"

namespace
{
// Whether the font file itself maps the character (its cmap, formats 4 and 12). JUCE falls back
// to a system face for missing characters, so drawing alone cannot tell.
bool fontMapsCharacter (const ZARBinaryAsset& font, juce::uint32 character)
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (font.data);
    const auto size = font.size;
    // Font files are big-endian. A read that would pass the end gives 0, so a count missing from a
    // short file ends its loop at once.
    auto u16 = [&] (size_t at)
    { return at + 2 <= size ? (juce::uint32) (bytes[at] << 8 | bytes[at + 1]) : 0u; };
    auto u32 = [&] (size_t at)
    { return (u16 (at) << 16) | u16 (at + 2); };

    // Zero can stand for "not found" because the file's own header sits at offset 0.
    size_t cmap = 0;

    // Directory records are 16 bytes each from byte 12, with the table offset 8 bytes into the
    // record: record 2 starts at 44 and its offset is read at 52.
    for (juce::uint32 i = 0, numTables = u16 (4); i < numTables; ++i)
        if (std::memcmp (bytes + 12 + 16 * i, "cmap", 4) == 0)
            cmap = u32 (12 + 16 * i + 8);

    if (cmap == 0)
        return false;

    for (juce::uint32 i = 0, numSubtables = u16 (cmap + 2); i < numSubtables; ++i)
    {
        const auto platform = u16 (cmap + 4 + 8 * i);
        // Subtable offsets count from the start of cmap, not from the start of the file.
        const size_t table = cmap + u32 (cmap + 4 + 8 * i + 4);

        // Platforms 0 (Unicode) and 3 (Windows) are searched; other platforms may number
        // characters differently.
        if (platform != 0 && platform != 3)
            continue;

        if (u16 (table) == 12)
        {
            // Groups are 12 bytes each from byte 16, and both ends of a range are inclusive. This
            // format is the one that reaches characters above 0xffff.
            for (juce::uint32 g = 0, groups = u32 (table + 12); g < groups; ++g)
                if (character >= u32 (table + 16 + 12 * g) && character <= u32 (table + 16 + 12 * g + 4))
                    return true;
        }
        else if (u16 (table) == 4 && character <= 0xffff)
        {
            // The file stores twice the segment count.
            const auto segments = u16 (table + 6) / 2;

            for (juce::uint32 s = 0; s < segments; ++s)
            {
                const auto end = u16 (table + 14 + 2 * s);
                // Two padding bytes separate the end codes from the start codes, hence 16 rather
                // than 14. With 3 segments the ends begin at 14 and the starts at 22.
                const auto start = u16 (table + 16 + 2 * segments + 2 * s);

                // The table closes with a segment at 0xffff that maps no real character.
                if (character >= start && character <= end && start != 0xffff)
                    return true;
            }
        }
    }

    return false;
}

// True when the face draws the character itself rather than a missing-glyph box.
bool hasGlyph (juce::Typeface& typeface, const juce::String& character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (character, glyphs, offsets);

    // Glyph 0 is the missing-glyph box, and more than one glyph would mean the text was not taken
    // as a single character.
    if (glyphs.size() != 1 || glyphs[0] <= 0)
        return false;

    juce::Path outline;
    typeface.getOutlineForGlyph (glyphs[0], outline);
    // A blank glyph such as a space also counts as absent here, so pass visible characters.
    return ! outline.isEmpty();
}
} // namespace

TEST (ZARFonts, TypefacesLoadFromEmbeddedData)
{
    for (auto typeface : { ZARFonts::uiTypeface(), ZARFonts::monoTypeface(), ZARFonts::accidentalTypeface() })
    {
        // ASSERT rather than EXPECT, since the next lines dereference the pointer.
        ASSERT_NE (typeface, nullptr);
        EXPECT_TRUE (typeface->getName().isNotEmpty());
        EXPECT_TRUE (hasGlyph (*typeface, "A")) << typeface->getName();
    }

    EXPECT_TRUE (ZARFonts::uiTypeface()->getName().startsWith ("Inter"));
}

TEST (ZARFonts, TypefacesAreMadeOnce)
{
    // Raw pointers are compared, so an equal but separately created typeface would fail.
    EXPECT_EQ (ZARFonts::uiTypeface().get(), ZARFonts::uiTypeface().get());
    EXPECT_EQ (ZARFonts::uiFont10().getTypefacePtr().get(), ZARFonts::uiTypeface().get());
    EXPECT_EQ (ZARFonts::monoFont12().getTypefacePtr().get(), ZARFonts::monoTypeface().get());
}

TEST (ZARFonts, PointHeights)
{
    const std::pair<juce::Font, float> fonts[] {
        { ZARFonts::uiFont8(), 8.0f },
        { ZARFonts::uiFont10(), 10.0f },
        { ZARFonts::uiFont12(), 12.0f },
        { ZARFonts::uiFont14(), 14.0f },
        { ZARFonts::uiFont40(), 40.0f },
        { ZARFonts::monoFont12(), 12.0f },
    };

    for (const auto& [font, points] : fonts)
    {
        EXPECT_NEAR (font.getHeightInPoints(), points, 1.0e-4f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
        EXPECT_FALSE (font.isUnderlined());
    }
}

TEST (ZARFonts, MonoFaceHasEvenAdvances)
{
    const auto font = ZARFonts::monoFont12();
    // A narrow and a wide letter give equal widths only if their advances match.
    EXPECT_FLOAT_EQ (font.getStringWidthFloat ("iiii"), font.getStringWidthFloat ("WWWW"));
}

// The UI face carries the symbols of the help texts; the accidental face the sharp and flat.
TEST (ZARFonts, EmbeddedFacesCoverTheirCharacters)
{
    const auto ui = ZARBinaryAssets::uiFont();

    for (auto glyph : { &ZARGlyphs::privateUseE131, &ZARGlyphs::bullet, &ZARGlyphs::degree, &ZARGlyphs::plusMinus })
    {
        EXPECT_TRUE (fontMapsCharacter (ui, (juce::uint32) (*glyph)[0])) << glyph->toStdString();
        EXPECT_TRUE (hasGlyph (*ZARFonts::uiTypeface(), *glyph)) << glyph->toStdString();
    }

    for (auto glyph : { &ZARGlyphs::sharp, &ZARGlyphs::flat })
    {
        EXPECT_TRUE (fontMapsCharacter (ZARBinaryAssets::accidentalFont(), (juce::uint32) (*glyph)[0]));
        EXPECT_TRUE (hasGlyph (*ZARFonts::accidentalTypeface(), *glyph));

        // Why the accidentals need a face of their own.
        EXPECT_FALSE (fontMapsCharacter (ui, (juce::uint32) (*glyph)[0]));
    }

    EXPECT_TRUE (fontMapsCharacter (ZARBinaryAssets::monoFont(), 'A'));
    // A code point above 0xffff that the mono face lacks shows that the parser can also answer no.
    EXPECT_FALSE (fontMapsCharacter (ZARBinaryAssets::monoFont(), 0x1D12A));
}
