/*
 * Checks how an SVG icon is recoloured and placed, once on the rewritten SVG text and once on
 * painted pixels. setColour rewrites the text at once when the icon is already built; otherwise it
 * only stores the colour, and the rebuild done by the next paint applies it. Tests that read the
 * text therefore build the icon by hand first, while tests that read pixels let the paint helper
 * trigger the build.
 */
#include "ui/kit/ZARSVGIcon.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Elements one, two and three levels below the root, with opacity attributes at levels one and two.
const char* const nestedSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
<rect id="one" x="0" y="0" width="10" height="10" fill="#00ff00" fill-opacity="0.5"/>
<g id="group" stroke="#000000">
<path id="two" d="M0 0 L10 10" stroke="#123456" stroke-opacity="1" fill="none"/>
<g id="plain"><rect id="three" x="1" y="1" width="2" height="2" fill="#abcdef"/></g>
</g>
</svg>)";

// A red bar 20 wide and 4 high.
const char* const barSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="4" viewBox="0 0 20 4"><rect x="0" y="0" width="20" height="4" fill="#ff0000"/></svg>)";

// The length leaves out the terminating zero, so the icon is given exactly the characters of the
// SVG.
ZARSVGIcon iconFor (const char* text)
{
    return ZARSVGIcon (text, (std::uint64_t) std::strlen (text));
}

// Searches depth first, starting with the element itself, and returns null when no id matches.
// Some tests dereference the result directly, which holds only for ids that are present in
// nestedSvg.
juce::XmlElement* findById (juce::XmlElement& element, const juce::String& id)
{
    if (element.getStringAttribute ("id") == id)
        return &element;
    for (auto* child : element.getChildIterator())
        if (auto* found = findById (*child, id))
            return found;
    return nullptr;
}

// Each call starts from a cleared software image, so a pixel the icon does not touch has alpha 0.
// The icon is taken by non-const reference because drawing performs a pending rebuild and clears
// needsRebuild.
juce::Image paint (ZARSVGIcon& icon, juce::Rectangle<float> area, bool fitted, int size = 60)
{
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    if (fitted)
        icon.drawFitted (g, area);
    else
        icon.draw (g, area);
    return image;
}

// The limits tolerate slight blending but reject a half-covered edge pixel, whose alpha of about
// 128 is below 200.
bool isRed (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() < 50;
}
} // namespace

TEST (ZARSVGIcon, ColourAndOpacityTexts)
{
    EXPECT_EQ (ZARSVGIcon::colourText (0x80ff0000), "#ff0000");
    // Alpha 0x80 is 128, and 128 / 255 as a float prints as 0.501960813999176. The same division
    // in double would give 0.501960784313725, so the precision matters to this text.
    EXPECT_EQ (ZARSVGIcon::opacityText (0x80ff0000), "0.501960813999176");
    EXPECT_EQ (ZARSVGIcon::colourText (0xff00000a), "#00000a");
    EXPECT_EQ (ZARSVGIcon::opacityText (0xff00000a), "1.0");
    EXPECT_EQ (ZARSVGIcon::opacityText (0x00123456), "0.0");
}

TEST (ZARSVGIcon, RecolourRewritesExistingAttributesTwoLevelsDeep)
{
    auto icon = iconFor (nestedSvg);
    // Does by hand what the first paint would do. With the rebuild still pending, setColour would
    // leave the SVG text empty and there would be nothing to parse.
    icon._rebuildDrawable();
    icon.needsRebuild = false;

    icon.setColour (0x80ff0000);
    const auto& text = icon.getSvgText();
    // nestedSvg has no XML declaration, so this prefix shows that the text was written out again
    // from the parsed tree.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<svg")) << text;

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    auto* one = findById (*xml, "one");
    auto* group = findById (*xml, "group");
    auto* two = findById (*xml, "two");
    auto* plain = findById (*xml, "plain");
    auto* three = findById (*xml, "three");
    ASSERT_TRUE (one && group && two && plain && three);

    EXPECT_EQ (one->getStringAttribute ("fill"), "#ff0000");
    EXPECT_EQ (one->getStringAttribute ("fill-opacity"), "0.501960813999176");
    EXPECT_FALSE (one->hasAttribute ("stroke")) << "absent attributes are not added";
    EXPECT_EQ (group->getStringAttribute ("stroke"), "#ff0000");
    EXPECT_FALSE (group->hasAttribute ("fill"));
    EXPECT_EQ (two->getStringAttribute ("stroke"), "#ff0000");
    // The opacity was "1" before; the alpha of the new colour replaces it rather than being
    // multiplied into it.
    EXPECT_EQ (two->getStringAttribute ("stroke-opacity"), "0.501960813999176");
    EXPECT_EQ (two->getStringAttribute ("fill"), "#ff0000") << "an existing fill is rewritten whatever it held";
    EXPECT_FALSE (plain->hasAttribute ("fill"));
    EXPECT_EQ (three->getStringAttribute ("fill"), "#abcdef") << "three levels deep stays";
}

TEST (ZARSVGIcon, ColourModesAndForceRecolour)
{
    auto icon = iconFor (nestedSvg);
    icon._rebuildDrawable();
    icon.needsRebuild = false;
    icon.setColour (0xff0000ff);

    // Same colour: nothing happens, even after the mode changed.
    icon.colourMode = 1;
    const auto before = icon.getSvgText();
    icon.setColour (0xff0000ff);
    EXPECT_EQ (icon.getSvgText(), before);

    // The flag lets an unchanged colour past the equality check for one call, and setColour clears
    // it again.
    icon.forceRecolour = true;
    icon.colourMode = 1;
    icon.setColour (0xff0000ff);
    EXPECT_FALSE (icon.forceRecolour);
    icon.setColour (0xff00ff00); // strokes only from here on
    auto xml = juce::parseXML (icon.getSvgText());
    ASSERT_NE (xml, nullptr);
    // The fill keeps the blue of the earlier pass, since mode 1 touches strokes alone.
    EXPECT_EQ (findById (*xml, "one")->getStringAttribute ("fill"), "#0000ff");
    EXPECT_EQ (findById (*xml, "two")->getStringAttribute ("stroke"), "#00ff00");

    icon.colourMode = 7;
    icon.setColour (0xff111111);
    xml = juce::parseXML (icon.getSvgText());
    EXPECT_EQ (findById (*xml, "two")->getStringAttribute ("stroke"), "#00ff00") << "other modes recolour nothing";
}

TEST (ZARSVGIcon, OwnColoursUntilTheFirstSetColourEvenWithPink)
{
    auto icon = iconFor (barSvg);
    EXPECT_TRUE (icon.needsRebuild);
    EXPECT_TRUE (isRed (paint (icon, { 0, 0, 60, 60 }, false), 30, 30));
    EXPECT_FALSE (icon.needsRebuild);

    icon.setColour (0xffffc0cb); // the initial colour, yet the first call recolours
    EXPECT_TRUE (icon.recolour);
    const auto pixel = paint (icon, { 0, 0, 60, 60 }, false).getPixelAt (30, 30);
    EXPECT_EQ (pixel.getARGB(), 0xffffc0cbu);

    // Set while a rebuild is pending: the rebuild applies it.
    auto pending = iconFor (barSvg);
    pending.setColour (0xff0000ff);
    // No text exists until the first build, so the colour can only be waiting in the icon at this
    // point.
    EXPECT_TRUE (pending.getSvgText().isEmpty());
    EXPECT_EQ (paint (pending, { 0, 0, 60, 60 }, false).getPixelAt (30, 30).getARGB(), 0xff0000ffu);
}

TEST (ZARSVGIcon, MalformedTextDrawsNothing)
{
    const char* const broken = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\"";
    // Both passes are needed: the rebuild has to survive a failed parse with and without a colour
    // waiting to be applied.
    for (bool recoloured : { false, true })
    {
        auto icon = iconFor (broken);
        if (recoloured)
            icon.setColour (0xffff0000);
        const auto image = paint (icon, { 0, 0, 60, 60 }, true);
        EXPECT_EQ (icon.getDrawable(), nullptr);
        EXPECT_TRUE (image.getPixelAt (30, 30).isTransparent());
    }

    ZARSVGIcon empty;
    const auto image = paint (empty, { 0, 0, 60, 60 }, true);
    EXPECT_TRUE (image.getPixelAt (30, 30).isTransparent());
}

TEST (ZARSVGIcon, PlacementNaturalFittedAndRotated)
{
    // The same icon goes through all four placements, so a scale or turn left over from one
    // drawing would show up in the next.
    auto icon = iconFor (barSvg);

    // Natural size, centred in (0, 0, 60, 60): x 20..40, y 28..32.
    auto image = paint (icon, { 0, 0, 60, 60 }, false);
    // (60 - 20) / 2 = 20 and (60 - 4) / 2 = 28 give the top-left corner. The samples lie one or
    // two pixels to either side of the edges, so a small shift is caught.
    EXPECT_TRUE (isRed (image, 21, 30));
    EXPECT_TRUE (isRed (image, 38, 30));
    EXPECT_FALSE (isRed (image, 18, 30));
    EXPECT_FALSE (isRed (image, 30, 26));

    // Fitted: 60 / 20 = 3 times larger, x 0..60, y 24..36.
    image = paint (icon, { 0, 0, 60, 60 }, true);
    EXPECT_TRUE (isRed (image, 1, 30));
    EXPECT_TRUE (isRed (image, 30, 25));
    EXPECT_FALSE (isRed (image, 30, 22));

    // A quarter turn about the area's centre stands the bar upright: x 28..32, y 20..40.
    icon.rotation = juce::MathConstants<float>::halfPi;
    image = paint (icon, { 0, 0, 60, 60 }, false);
    EXPECT_TRUE (isRed (image, 30, 21));
    EXPECT_TRUE (isRed (image, 30, 38));
    // x 36 was inside the bar while it lay flat (20..40) and is outside once it stands upright
    // (28..32).
    EXPECT_FALSE (isRed (image, 36, 30));

    // A large square centred on a point centres the icon on it.
    icon.rotation = 0.0f;
    // At natural size the bar covers x 5..25 and y 43..47 around (15, 45). Fitting it to this area
    // would enlarge it 1000 times, so this use depends on draw and not drawFitted.
    image = paint (icon, juce::Rectangle<float> (20000.0f, 20000.0f).withCentre ({ 15.0f, 45.0f }), false);
    EXPECT_TRUE (isRed (image, 6, 45));
    EXPECT_TRUE (isRed (image, 24, 45));
    EXPECT_FALSE (isRed (image, 15, 40));
}
