/*
 * Checks that the embedded assets can be used, not merely that they are present. SVG documents are
 * parsed, matched against an expected viewBox and turned into drawables, and some are also
 * searched for exact colour text. The background image is decoded and its size compared, and the
 * fonts are recognised by their first four bytes.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "constants/ZARBinaryAssets.h"

namespace
{
// One row of the table: the asset's getter, the name printed when a check fails, and the viewBox
// expected in the document.
struct SvgCase
{
    // A function pointer, so the asset is fetched inside the test and not while the table is
    // built.
    ZARBinaryAsset (*asset)();
    const char* name;
    const char* viewBox;
};

const std::vector<SvgCase>& svgCases()
{
    // Only listed assets are checked, so a new SVG needs a row here.
    static const std::vector<SvgCase> cases {
        { ZARBinaryAssets::chevronLeft, "chevronLeft", "0 0 20 20" },
        { ZARBinaryAssets::chevronRight, "chevronRight", "0 0 20 20" },
        { ZARBinaryAssets::chevronDown, "chevronDown", "0 0 11 7" },
        { ZARBinaryAssets::checkMark, "checkMark", "0 0 16 14" },
        { ZARBinaryAssets::locationPin, "locationPin", "0 0 9 13" },
        { ZARBinaryAssets::cloud, "cloud", "0 0 17 10" },
        { ZARBinaryAssets::pillLeft, "pillLeft", "0 0 107 22" },
        { ZARBinaryAssets::pillRight, "pillRight", "0 0 107 22" },
        { ZARBinaryAssets::gear, "gear", "0 0 32 32" },
        { ZARBinaryAssets::cross, "cross", "0 0 12 12" },
        { ZARBinaryAssets::save, "save", "0 0 14 14" },
        { ZARBinaryAssets::random, "random", "0 0 14 13" },
        { ZARBinaryAssets::bell, "bell", "0 0 12 14" },
        { ZARBinaryAssets::tooltip, "tooltip", "0 0 8 14" },
        { ZARBinaryAssets::settings, "settings", "0 0 14 14" },
        { ZARBinaryAssets::softClip, "softClip", "0 0 10 10" },
        { ZARBinaryAssets::inputSendMode, "inputSendMode", "0 0 8 9" },
        { ZARBinaryAssets::scaleMode, "scaleMode", "0 0 24 24" },
        { ZARBinaryAssets::stereoRandomize, "stereoRandomize", "0 0 24 24" },
        { ZARBinaryAssets::logo, "logo", "0 0 330 70" },
        { ZARBinaryAssets::issueWarning, "issueWarning", "0 0 330 70" },
        { ZARBinaryAssets::issueBell, "issueBell", "0 0 330 70" },
    };
    return cases;
}

// The length is passed explicitly, so the data needs no terminating zero.
juce::String textOf (const ZARBinaryAsset& asset)
{
    return juce::String::fromUTF8 (asset.data, (int) asset.size);
}
} // namespace

// The ASSERT checks guard the pointers used after them. A failing one ends the whole test, so
// later rows are not reached, while a failing EXPECT lets the loop go on.
TEST (ZARBinaryAssets, SvgDocumentsParseWithTheirViewBox)
{
    for (const auto& c : svgCases())
    {
        const auto asset = c.asset();
        ASSERT_NE (asset.data, nullptr) << c.name;
        ASSERT_GT (asset.size, 0u) << c.name;

        const auto xml = juce::parseXML (textOf (asset));
        ASSERT_NE (xml, nullptr) << c.name;
        EXPECT_TRUE (xml->hasTagName ("svg")) << c.name;
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), c.viewBox) << c.name;

        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr) << c.name;
        // Catches a document that parses as XML but draws nothing.
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << c.name;
    }
}

TEST (ZARBinaryAssets, IconColoursAreTheDocumentedOnes)
{
    // These are searches of the raw text, so the same colour written in upper case or in single
    // quotes would fail although the icon looks the same.
    EXPECT_TRUE (textOf (ZARBinaryAssets::chevronLeft()).contains ("fill=\"#a6aec0\""));
    EXPECT_TRUE (textOf (ZARBinaryAssets::chevronRight()).contains ("fill=\"#a6aec0\""));
    EXPECT_TRUE (textOf (ZARBinaryAssets::chevronDown()).contains ("fill=\"#e4e4eb\""));
    EXPECT_TRUE (textOf (ZARBinaryAssets::softClip()).contains ("stroke=\"#f2f2f5\""));
    EXPECT_TRUE (textOf (ZARBinaryAssets::inputSendMode()).contains ("fill=\"#d9d9d9\""));
    EXPECT_TRUE (textOf (ZARBinaryAssets::scaleMode()).contains ("fill=\"#8d7aff\""));
    EXPECT_TRUE (textOf (ZARBinaryAssets::stereoRandomize()).contains ("fill=\"#e4e4eb\""));
    EXPECT_TRUE (textOf (ZARBinaryAssets::checkMark()).contains ("<filter"));
    EXPECT_TRUE (textOf (ZARBinaryAssets::gear()).contains ("linearGradient"));

    // The issue banners hold one white path each.
    for (auto banner : { ZARBinaryAssets::issueWarning(), ZARBinaryAssets::issueBell() })
    {
        const auto xml = juce::parseXML (textOf (banner));
        ASSERT_NE (xml, nullptr);
        // A single child means one colour attribute decides the look of the whole banner.
        EXPECT_EQ (xml->getNumChildElements(), 1);
        EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("fill"), "#ffffff");
    }
}

TEST (ZARBinaryAssets, BackplateDecodes)
{
    const auto asset = ZARBinaryAssets::backplate();
    const auto image = juce::ImageFileFormat::loadFrom (asset.data, asset.size);
    // Data that cannot be decoded gives a null image, whose size is 0 by 0, so this stops first
    // with a clearer failure.
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1492);
    EXPECT_EQ (image.getHeight(), 862);
}

TEST (ZARBinaryAssets, FontsAreOpenTypeData)
{
    for (auto font : { ZARBinaryAssets::uiFont(), ZARBinaryAssets::monoFont(), ZARBinaryAssets::accidentalFont() })
    {
        // Makes sure the four bytes read below exist.
        ASSERT_GT (font.size, 4u);
        const auto tag = juce::String (font.data, 4);
        // TrueType outlines start with the bytes 0, 1, 0, 0 and CFF outlines with OTTO. The first
        // form begins with a zero, which ends a string at once, so its bytes are compared one by
        // one.
        const bool trueType = font.data[0] == 0 && font.data[1] == 1 && font.data[2] == 0 && font.data[3] == 0;
        EXPECT_TRUE (tag == "OTTO" || trueType);
    }
}
