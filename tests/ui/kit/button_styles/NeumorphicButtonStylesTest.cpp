#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicSVG.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicSVGAlt1.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicTextAlt1.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicV2.h"

#include <optional>

namespace
{
using PointF = juce::Point<float>;

// A fill or outline as the state tables give it, with its end points worked out for the bench's size.
struct Paint
{
    juce::uint32 from;
    juce::uint32 to;
    PointF start;
    PointF end;

    juce::Colour at (juce::Point<int> pixel) const { return gradientAt (from, start, to, end, pixel.toFloat() + PointF (0.5f, 0.5f)); }
};

Paint solid (juce::uint32 c) { return { c, c, {}, { 1.0f, 1.0f } }; }

// Pill buttons of 60 x 20: vertical runs (30, 0) to (30, 20), diagonal ones (2, 2) to (56, 16).
Paint vertical (juce::uint32 a, juce::uint32 b) { return { a, b, { 30.0f, 0.0f }, { 30.0f, 20.0f } }; }
Paint diagonal (juce::uint32 a, juce::uint32 b) { return { a, b, { 2.0f, 2.0f }, { 56.0f, 16.0f } }; }
// The inset pills run corner to corner, (0, 0) to (60, 20).
Paint corner (juce::uint32 a, juce::uint32 b) { return { a, b, { 0.0f, 0.0f }, { 60.0f, 20.0f } }; }
// The round icon button of 24 x 24 runs (1, 1) to (22, 22).
Paint rim (juce::uint32 a, juce::uint32 b) { return { a, b, { 1.0f, 1.0f }, { 22.0f, 22.0f } }; }
// The rounded box of 60 x 24 after its resize: every gradient runs (1, 1) to (1, 23).
Paint down23 (juce::uint32 a, juce::uint32 b) { return { a, b, { 1.0f, 1.0f }, { 1.0f, 23.0f } }; }

// The pixel with the most light in red, green and blue together: light text over a coloured face.
juce::Colour lightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    return bestPixelIn (image, area, juce::Colour (0xff000000), [] (auto c, auto best)
                        { return c.getRed() + c.getGreen() + c.getBlue() > best.getRed() + best.getGreen() + best.getBlue(); });
}

struct Row
{
    int id;
    ButtonState state;
    Paint fill;
    std::optional<Paint> outline;
    std::optional<Paint> disc = std::nullopt; // the inset pills' disc, sampled at the centre
};

constexpr auto neuOff = ButtonState::off, neuOffHover = ButtonState::offHover, neuOn = ButtonState::on, neuOnHover = ButtonState::onHover,
               neuDown = ButtonState::down, neuDisabled = ButtonState::disabled;

const std::vector<Row> stateTable {
    // ZARBS_NeumorphicText: a press shows first.
    { 0, neuDown, diagonal (0xff8d7aff, 0xff665cea), solid (0xffa68bfa) },
    { 0, neuOffHover, vertical (0xff434c5a, 0xff353d47), solid (0xff8d7aff) },
    { 0, neuOnHover, diagonal (0xff665cea, 0xff8d7aff), solid (0xfff2f2f5) },
    { 0, neuOn, diagonal (0xff665cea, 0xff8d7aff), diagonal (0xff8d7aff, 0xff541daa) },
    { 0, neuOff, vertical (0xff434c5a, 0xff353d47), vertical (0xff6f788a, 0xff434c5a) },
    { 0, neuDisabled, vertical (0xff434c5a, 0xff353d47), vertical (0xff6f788a, 0xff434c5a) },
    // ZARBS_NeumorphicTextRed: a press is ignored.
    { 1, neuOffHover, vertical (0xff434c5a, 0xff353d47), solid (0xffff4647) },
    { 1, neuOnHover, diagonal (0xffff4647, 0xffffa42e), solid (0xfff2f2f5) },
    { 1, neuOn, diagonal (0xffff4647, 0xffffa42e), diagonal (0xffffa42e, 0xffff4647) },
    { 1, neuOff, vertical (0xff434c5a, 0xff353d47), vertical (0xff6f788a, 0xff434c5a) },
    { 1, neuDown, vertical (0xff434c5a, 0xff353d47), vertical (0xff6f788a, 0xff434c5a) },
    { 1, neuDisabled, vertical (0xff434c5a, 0xff353d47), vertical (0xff6f788a, 0xff434c5a) },
    // ZARBS_NeumorphicTextAlt2
    { 3, neuOffHover, solid (0xff434c5a), solid (0xff8d7aff) },
    { 3, neuOnHover, diagonal (0xff665cea, 0xff8d7aff), solid (0xfff2f2f5) },
    { 3, neuOn, diagonal (0xff665cea, 0xff8d7aff), diagonal (0xff8d7aff, 0xff541daa) },
    { 3, neuOff, solid (0xff434c5a), vertical (0xff6f788a, 0xff434c5a) },
    { 3, neuDown, solid (0xff434c5a), vertical (0xff6f788a, 0xff434c5a) },
    { 3, neuDisabled, solid (0xff434c5a), vertical (0xff6f788a, 0xff434c5a) },
    // ZARBS_NeumorphicTextAlt1 and ZARBS_NeumorphicSVGAlt1: no outline except while highlighted and off.
    { 2, neuOffHover, solid (0xff434c5a), solid (0xff8d7aff) },
    { 2, neuOff, solid (0xff434c5a), std::nullopt },
    { 2, neuDown, solid (0xff434c5a), std::nullopt },
    { 2, neuOnHover, solid (0xfff2f2f5), std::nullopt, corner (0xff8d7aff, 0xff541daa) },
    { 2, neuOn, corner (0xff665cea, 0xff8d7aff), std::nullopt, corner (0xff8d7aff, 0xff541daa) },
    { 14, neuOffHover, solid (0xff434c5a), solid (0xff8d7aff) },
    { 14, neuDisabled, solid (0xff434c5a), std::nullopt },
    { 14, neuOnHover, solid (0xfff2f2f5), std::nullopt, corner (0xff8d7aff, 0xff541daa) },
    { 14, neuOn, corner (0xff8d7aff, 0xff541daa), std::nullopt, corner (0xff665cea, 0xff8d7aff) },
    // ZARBS_NeumorphicSVG, 24 x 24
    { 13, neuOffHover, rim (0xff353d47, 0xff282c33), solid (0xff8d7aff) },
    { 13, neuOnHover, rim (0xff665cea, 0xff8d7aff), solid (0xffe4e4eb) },
    { 13, neuOn, rim (0xff665cea, 0xff8d7aff), rim (0xff8d7aff, 0xff541daa) },
    { 13, neuOff, rim (0xff353d47, 0xff282c33), solid (0xff1c1f24) },
    { 13, neuDown, rim (0xff353d47, 0xff282c33), solid (0xff1c1f24) },
    // ZARBS_NeumorphicV2, 60 x 24: the fill follows on only, the outline also highlight.
    { 4, neuOff, down23 (0xff434c5a, 0xff353d47), down23 (0xff6f788a, 0xff434c5a) },
    { 4, neuOffHover, down23 (0xff434c5a, 0xff353d47), down23 (0xff665cea, 0xff8d7aff) },
    { 4, neuOn, down23 (0xff8d7aff, 0xff541daa), down23 (0xff665cea, 0xff8d7aff) },
    { 4, neuOnHover, down23 (0xff8d7aff, 0xff541daa), down23 (0xff665cea, 0xff8d7aff) },
    { 4, neuDown, down23 (0xff434c5a, 0xff353d47), down23 (0xff6f788a, 0xff434c5a) },
    { 4, neuDisabled, down23 (0xff434c5a, 0xff353d47), down23 (0xff6f788a, 0xff434c5a) },
};

juce::Rectangle<int> sizeFor (int id)
{
    if (id == 13)
        return { 24, 24 };
    return { 60, id == 4 ? 24 : 20 };
}

TEST (NeumorphicButtonStyles, FillOutlineAndDiscFollowTheStateTables)
{
    for (const auto& row : stateTable)
    {
        const auto size = sizeFor (row.id);
        StyleTestBench bench (row.id, size.getWidth(), size.getHeight());
        if (row.id == 13 || row.id == 14)
            giveIcon (bench.button.getStyle().firstIcon);
        const auto image = bench.render (row.state);
        const auto where = "id " + std::to_string (row.id) + " " + nameOf (row.state);

        // The face where nothing else lies over it: beside the disc of the inset pills, above the icon of
        // the round button.
        const auto discs = row.id == 2 || row.id == 14;
        const juce::Point<int> face = discs ? (row.disc.has_value() ? juce::Point<int> (30, 1) : juce::Point<int> (12, 10)) : (row.id == 13 ? juce::Point<int> (12, 4) : juce::Point<int> (12, 6));
        expectRgbNear (image.getPixelAt (face.x, face.y), row.fill.at (face).getARGB(), where + " fill", 4);

        const juce::Point<int> top (size.getWidth() / 2, 0);
        if (row.outline.has_value())
            expectRgbNear (image.getPixelAt (top.x, top.y), row.outline->at (top).getARGB(), where + " outline", 8);
        else
            EXPECT_EQ (image.getPixelAt (top.x, top.y).getAlpha(), 0) << where << " no outline";

        if (row.disc.has_value())
            expectRgbNear (image.getPixelAt (40, 10), row.disc->at ({ 40, 10 }).getARGB(), where + " disc", 4);
        else if (discs)
            expectRgbNear (image.getPixelAt (40, 10), 0xff434c5a, where + " no disc", 4);
    }
}

TEST (NeumorphicButtonStyles, TextIsLightInEveryState)
{
    for (const auto id : { 0, 1, 2, 3 })
        for (const auto state : { neuOff, neuOn, neuOnHover, neuDown })
        {
            StyleTestBench bench (id, 80, 24, "HHHH");
            const auto image = bench.render (state);
            expectRgbNear (lightestIn (image, { 20, 6, 40, 12 }), 0xfff2f2f5, "id " + std::to_string (id) + " " + nameOf (state), 14);
        }

    StyleTestBench v2 (4, 80, 24, "HHHH");
    expectRgbNear (lightestIn (v2.render (neuOn), { 20, 6, 40, 12 }), 0xffe4e4eb, "V2", 14);
}

TEST (NeumorphicButtonStyles, GlyphLayoutDrawsTheTextCentredToo)
{
    StyleTestBench bench (2, 80, 24, "HH");
    bench.style<ZARBS_NeumorphicTextAlt1>().useGlyphTextLayout = true;
    const auto plain = inkBounds (StyleTestBench (2, 80, 24, "HH").renderFlags (false, false).getClippedImage ({ 10, 4, 60, 16 }));
    const auto glyph = inkBounds (bench.renderFlags (false, false).getClippedImage ({ 10, 4, 60, 16 }));
    EXPECT_FALSE (glyph.isEmpty());
    EXPECT_NEAR (glyph.getCentreX(), plain.getCentreX(), 2);
    EXPECT_NEAR (glyph.getCentreY(), plain.getCentreY(), 2);
}

struct IconRow
{
    int id;
    ButtonState state;
    juce::uint32 icon;
};

TEST (NeumorphicButtonStyles, IconColourFollowsTheState)
{
    // The round button takes the style's own state colours; they are made distinct here.
    const IconRow table[] {
        { 13, neuOff, 0xff102030 },
        { 13, neuOffHover, 0xff203040 },
        { 13, neuOn, 0xff304050 },
        { 13, neuOnHover, 0xff405060 },
        { 13, neuDown, 0xff102030 },
        // The inset pill turns its icon light once painted on, and leaves it so.
        { 14, neuOff, 0xff00ff00 },
        { 14, neuOn, 0xfff2f2f5 },
        { 14, neuOff, 0xfff2f2f5 },
    };

    StyleTestBench round (13, 24, 24);
    auto& roundStyle = round.button.getStyle();
    giveIcon (roundStyle.firstIcon);
    roundStyle.offColour = 0xff102030;
    roundStyle.offOverColour = 0xff203040;
    roundStyle.onColour = 0xff304050;
    roundStyle.onOverColour = 0xff405060;

    StyleTestBench pill (14, 60, 20);
    giveIcon (pill.button.getStyle().firstIcon);
    pill.button.getStyle().firstIcon.setColour (0xff00ff00);

    for (const auto& row : table)
    {
        auto& bench = row.id == 13 ? round : pill;
        // The round icon sits on (w div 2, h div 2), the pill's on the middle of its inset box.
        const auto centre = row.id == 13 ? juce::Point<int> (12, 12) : juce::Point<int> (30, 10);
        expectRgbNear (bench.render (row.state).getPixelAt (centre.x, centre.y), row.icon, "id " + std::to_string (row.id) + " " + nameOf (row.state));
    }
}

TEST (NeumorphicButtonStyles, BeforeTheFirstResizeOnlyContentIsDrawn)
{
    StyleTestBench bench (13, 24, 24);
    auto& style = bench.style<ZARBS_NeumorphicSVG>();
    giveIcon (style.firstIcon);
    style.outlinePath.clear(); // as it stands before the button is first resized
    const auto image = bench.render (neuOn);
    EXPECT_EQ (image.getPixelAt (12, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (12, 12).getAlpha(), 255);
}

TEST (NeumorphicButtonStyles, V2GradientsFollowTheHeightOnly)
{
    StyleTestBench bench (4, 60, 24);
    auto& style = bench.style<ZARBS_NeumorphicV2>();
    bench.button.setSize (90, 40);

    for (const auto* gradient : { &style.offFillGradient, &style.offOutlineGradient, &style.onFillGradient, &style.onOutlineGradient })
    {
        EXPECT_EQ (gradient->point1, PointF (1.0f, 1.0f));
        EXPECT_EQ (gradient->point2, PointF (1.0f, 39.0f));
        EXPECT_FALSE (gradient->isRadial);
    }
    EXPECT_EQ (style.onFillGradient.getColour (0), juce::Colour (0xff8d7aff));
    EXPECT_EQ (style.onFillGradient.getColour (1), juce::Colour (0xff541daa));

    // Rebuilt gradients run the on ones across the box again, and darker deepens the off face.
    style.rebuildGradients (true);
    EXPECT_EQ (style.onFillGradient.point2, PointF (89.0f, 39.0f));
    EXPECT_EQ (style.offFillGradient.getColour (0), juce::Colour (0xff282c33));
    EXPECT_EQ (style.offOutlineGradient.getColour (0), juce::Colour (0xff6f788a));
}

// Where the group of icon, gap and text lands: the icon's centre and the text's left edge, from the widths
// JUCE 7 measures.
TEST (NeumorphicButtonStyles, V2IconAndTextFormOneCentredGroup)
{
    StyleTestBench bench (4, 120, 24, "HHH");
    auto& style = bench.style<ZARBS_NeumorphicV2>();
    giveIcon (style.firstIcon);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (ZARFonts::uiFont12(), "HHH", 0.0f, 0.0f);
    const auto textW = glyphs.getBoundingBox (0, -1, true).getWidth();
    const auto iconX = 60.0f - (textW + 10.0f) / 2.0f + 5.0f - 4.0f;
    const auto textX = juce::roundToInt (iconX + 5.0f + 8.0f);

    const auto image = bench.render (neuOff);
    expectRgbNear (image.getPixelAt ((int) iconX, 12), 0xff000000, "the document's own colour");
    juce::Image plainText = makeCanvas (120, 24);
    {
        juce::Graphics g (plainText);
        g.setFont (ZARFonts::uiFont12());
        g.setColour (juce::Colours::white);
        g.drawText ("HHH", textX, 0, 120, 24, juce::Justification::centredLeft, true);
    }
    // The light text is the only thing on the grey face that is brighter than mid grey.
    const auto firstLightColumn = [] (const juce::Image& im)
    {
        for (int x = 0; x < im.getWidth(); ++x)
            for (int y = 6; y < 18; ++y)
                if (im.getPixelAt (x, y).getAlpha() > 0 && im.getPixelAt (x, y).getRed() > 150)
                    return x;
        return -1;
    };
    EXPECT_NEAR (firstLightColumn (image), firstLightColumn (plainText), 1);

    // An icon with no text sits in the middle; no icon leaves the text centred.
    bench.button.setButtonText ({});
    expectRgbNear (bench.render (neuOff).getPixelAt (60, 12), 0xff000000, "icon alone");
}
} // namespace
