/*
 * Renders the flat button styles, ids 5 to 12, into small images and compares single pixels or ink
 * bounds with expected colours and positions. The tests build a StyleTestBench from an id, a size
 * and at times a text, adjust the style it holds, then render one state after another on the same
 * bench. An adjustment has to come before the render it should affect. The layout tests work out
 * their expected positions from the measured text width, so these move with the font.
 */
#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBS_FlatSVGText.h"
#include "ui/kit/button_styles/ZARBS_FlatStroke.h"

#include <cmath>

namespace
{
// A bar of 20 x 4 to tell the second icon from the first.
const char flatBarSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="4" viewBox="0 0 20 4">)"
                          R"(<rect x="0" y="0" width="20" height="4" fill="#000000"/></svg>)";

constexpr auto flatOff = ButtonState::off, flatOffHover = ButtonState::offHover, flatOn = ButtonState::on, flatOnHover = ButtonState::onHover,
               flatDown = ButtonState::down, flatDisabled = ButtonState::disabled;

struct IconColourRow
{
    int id;
    // Read with the ButtonState value as the index, so the order must match the enumerators;
    // operator[] has no range check, and a state beyond the sixth would read past the end.
    std::array<juce::uint32, 6> colours; // off, off-hover, on, on-hover, down, disabled
};

// The icon's colour in the middle of a 30 x 30 button. Id 9 uses fixed colours, the others their state
// colours; ids 6 and 10 show a press first, 5 and 7 ignore it.
const IconColourRow iconColourTable[] {
    { 5, { 0xfff2f2f5, 0xffa6aec0, 0xff6f788a, 0xff8d7aff, 0xfff2f2f5, 0xfff2f2f5 } },
    { 6, { 0xffe4e4eb, 0xffa6aec0, 0xfffbcb15, 0xffa78500, 0xffa78500, 0xffe4e4eb } },
    { 7, { 0xffe4e4eb, 0xffa6aec0, 0xff8d7aff, 0xffa68bfa, 0xffe4e4eb, 0xffe4e4eb } },
    { 9, { 0xffa68bfa, 0xff8d7aff, 0xff6f788a, 0xfff2f2f5, 0xfff2f2f5, 0xffa68bfa } },
    { 10, { 0xffe4e4eb, 0xffa6aec0, 0xff6f788a, 0xff8d7aff, 0xff8d7aff, 0xffe4e4eb } },
    // With no text the stroke style's icon sits in the middle: its content colour while off, else the stroke's.
    { 12, { 0xffe4e4eb, 0xffe4e4eb, 0xff8d7aff, 0xffa68bfa, 0xff8d7aff, 0xffe4e4eb } },
};

TEST (FlatButtonStyles, IconColourFollowsEachClassRule)
{
    for (const auto& row : iconColourTable)
    {
        StyleTestBench bench (row.id, 30, 30);
        giveIcon (bench.button.getStyle().firstIcon);
        // Both icons are the same square, so the middle pixel is covered whichever of the two a
        // style draws; id 10 draws its second icon while on.
        giveIcon (bench.button.getStyle().secondIcon);
        for (const auto state : { flatOff, flatOffHover, flatOn, flatOnHover, flatDown, flatDisabled })
            expectRgbNear (bench.render (state).getPixelAt (15, 15), row.colours[(size_t) state],
                           "id " + std::to_string (row.id) + " " + nameOf (state));
    }
}

// The sample at (15, 4) lies above the middle, where only the circle shows because no icon is
// given. A press while off must keep the off colour 0xff282c33.
TEST (FlatButtonStyles, CircleFollowsTheToggleStateOnly)
{
    StyleTestBench bench (7, 30, 30);
    for (const auto state : { flatOff, flatOffHover, flatDown, flatOn, flatOnHover })
    {
        const auto circle = state == flatOn || state == flatOnHover ? 0xff1c1f24u : 0xff282c33u;
        expectColourNear (bench.render (state).getPixelAt (15, 4), juce::Colour (circle), nameOf (state));
    }
    // The corner is outside the circle: (1, 1) is about 19 pixels from the centre, and the radius
    // can be at most 15.
    EXPECT_EQ (bench.render (flatOff).getPixelAt (1, 1).getAlpha(), 0);
}

TEST (FlatButtonStyles, BackplateShowsOnlyWhenOnOrHighlightedAndLeavesTheIconColour)
{
    StyleTestBench bench (8, 30, 30);
    auto& icon = bench.button.getStyle().firstIcon;
    giveIcon (icon);
    // Green matches none of the plates, and it is set once before all renders, so a style that
    // recoloured the icon in one state would fail from that state on.
    icon.setColour (0xff00ff00);

    const std::pair<ButtonState, juce::uint32> plates[] {
        { flatOff, 0x00000000 },
        { flatDown, 0x00000000 },
        { flatOffHover, 0xff282c33 },
        { flatOn, 0xff4e5765 },
        { flatOnHover, 0xff4e5765 },
    };
    for (const auto& [state, plate] : plates)
    {
        const auto image = bench.render (state);
        // A transparent plate has no meaningful colour, so only its alpha is compared. Column 4 is
        // left of the square icon, which begins at column 10.
        if (juce::Colour (plate).getAlpha() == 0)
            EXPECT_EQ (image.getPixelAt (4, 15).getAlpha(), 0) << nameOf (state);
        else
            expectColourNear (image.getPixelAt (4, 15), juce::Colour (plate), nameOf (state));
        expectRgbNear (image.getPixelAt (15, 15), 0xff00ff00, nameOf (state));
    }
}

TEST (FlatButtonStyles, DualIconSwapsWithTheToggleStateOnly)
{
    StyleTestBench bench (10, 30, 30);
    giveIcon (bench.button.getStyle().firstIcon);
    giveIcon (bench.button.getStyle().secondIcon, flatBarSvg);

    // The square reaches row 11, the bar only rows 13 to 16.
    EXPECT_GT (bench.render (flatOff).getPixelAt (15, 11).getAlpha(), 0);
    EXPECT_EQ (bench.render (flatOn).getPixelAt (15, 11).getAlpha(), 0);
    // Centred in 30 pixels the bar covers columns 5 to 24 and the square columns 10 to 19, so ink
    // at column 6 can only be the bar.
    EXPECT_GT (bench.render (flatOn).getPixelAt (6, 15).getAlpha(), 0);
    const auto pressed = bench.render (flatDown);
    EXPECT_GT (pressed.getPixelAt (15, 11).getAlpha(), 0);
    // A press while off keeps the first icon but gives it the colour that the table lists for
    // on-hover.
    expectRgbNear (pressed.getPixelAt (15, 11), 0xff8d7aff, "pressed while off");
}

// The group of icon, gap and text as the formulas place it, with the text width JUCE 7 measures.
TEST (FlatButtonStyles, IconAndTextGroupFollowsItsJustification)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (ZARFonts::uiFont12(), "HHH", 0.0f, 0.0f);
    // The count of -1 takes in every glyph, and the width is rounded up to a whole pixel before it
    // enters the layout.
    const auto textW = std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
    constexpr float iconW = 10.0f, gap = 6.0f;

    struct Case
    {
        const char* name;
        int width;
        int justification;
        // Added after the justification, so it moves icon and text together.
        int offsetX;
    };
    const Case cases[] {
        { "centred", 100, juce::Justification::centred, 0 },
        { "right", 100, juce::Justification::right, 0 },
        { "left, moved", 100, juce::Justification::left, 7 },
        { "centred and wider than the button", 24, juce::Justification::centred, 0 },
    };
    for (const auto& c : cases)
    {
        StyleTestBench bench (11, c.width, 30, "HHH");
        auto& style = bench.style<ZARBS_FlatSVGText>();
        giveIcon (style.firstIcon);
        style.groupJustification = c.justification;
        style.groupOffsetX = c.offsetX;

        // Negative when the group is wider than the button. With a text width of 24, a width of
        // 100 leaves 60 and a centred group starts at 30; a width of 24 leaves -16 and it starts
        // at -8.
        const auto free = (float) c.width - (gap + textW + iconW);
        const auto offset = c.justification == juce::Justification::centred ? free / 2.0f : (c.justification == juce::Justification::right ? free : 0.0f);
        const auto x0 = (float) c.offsetX + offset;

        const auto image = bench.render (flatOff);
        // The square icon spans x0 to x0 + 10 on rows 10 to 20, and only it reaches row 11 at its centre.
        const auto iconCentre = juce::roundToInt (x0 + iconW / 2.0f);
        // In the narrow case the icon's centre can fall left of the image, where there is no pixel
        // to compare.
        if (iconCentre >= 0)
            expectRgbNear (image.getPixelAt (iconCentre, 11), 0xfff2f2f5, c.name);
        // One column on each side of the icon, kept a little away from its edges because a
        // fractional x0 blends the edge pixels. For x0 = 7 these are columns 5 and 18.
        for (const auto x : { (int) std::floor (x0) - 2, (int) std::ceil (x0 + iconW) + 1 })
            if (x >= 0 && x < c.width)
            {
                EXPECT_EQ (image.getPixelAt (x, 11).getAlpha(), 0) << c.name << " x " << x;
            }
        // Text ink starts after the gap.
        if (c.width >= 100)
        {
            const auto from = (int) std::ceil (x0 + iconW) + 1;
            const auto text = inkBounds (image.getClippedImage ({ from, 0, c.width - from, 30 }));
            EXPECT_FALSE (text.isEmpty()) << c.name;
            // The ink position is relative to the clipped image, so from is added back. For x0 = 7
            // the text may start no earlier than 7 + 10 + 6 - 1 = 22, the one pixel being
            // tolerance.
            EXPECT_GE ((float) (from + text.getX()), x0 + iconW + gap - 1.0f) << c.name;
        }
    }
}

TEST (FlatButtonStyles, MeasuredIconWidthIsZeroWithoutAnIcon)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (ZARFonts::uiFont12(), "HHH", 0.0f, 0.0f);
    const auto textW = std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());

    StyleTestBench bench (11, 100, 30, "HHH");
    bench.style<ZARBS_FlatSVGText>().groupJustification = juce::Justification::right;
    // The text box runs from 100 - textW to 100; centred in it the ink ends near the right edge.
    const auto ink = inkBounds (bench.render (flatOff));
    // Half of the box's unused width stays right of the ink: a box of 24 with ink 20 wide would
    // end at 98.
    EXPECT_NEAR (ink.getRight(), 100.0f - (textW - (float) ink.getWidth()) / 2.0f, 2.0f);
}

// Samples the top row at mid-width, where the border runs straight. A press without the highlight
// keeps the configured colour.
TEST (FlatButtonStyles, BorderLightensWhileHighlighted)
{
    StyleTestBench bench (11, 60, 24);
    auto& style = bench.style<ZARBS_FlatSVGText>();
    style.drawBorder = true;
    style.borderColour = 0xff6f788a;
    expectRgbNear (bench.render (flatOff).getPixelAt (30, 0), 0xff6f788a, "off");
    expectRgbNear (bench.render (flatOffHover).getPixelAt (30, 0), 0xffa6aec0, "highlighted");
    expectRgbNear (bench.render (flatDown).getPixelAt (30, 0), 0xff6f788a, "pressed, not highlighted");
}

// A press while off gives the on colour 0xff8d7aff, not the on-hover one, and disabled looks like
// off.
TEST (FlatButtonStyles, StrokeOutlineCountsAPressAsOn)
{
    StyleTestBench bench (12, 60, 24);
    const std::pair<ButtonState, juce::uint32> strokes[] {
        { flatOff, 0xff353d47 },
        { flatOffHover, 0xff8d7aff },
        { flatOn, 0xff8d7aff },
        { flatOnHover, 0xffa68bfa },
        { flatDown, 0xff8d7aff },
        { flatDisabled, 0xff353d47 },
    };
    for (const auto& [state, stroke] : strokes)
        expectRgbNear (bench.render (state).getPixelAt (30, 0), stroke, nameOf (state));
}

TEST (FlatButtonStyles, StrokeTextUsesTheContextFontAndMovesTheIcon)
{
    StyleTestBench bench (12, 120, 40, "HH");
    auto& style = bench.style<ZARBS_FlatStroke>();
    style.font = ZARFonts::uiFont40(); // never applied

    auto image = makeCanvas (120, 40);
    {
        juce::Graphics g (image);
        // The style is painted directly here so that the test can choose the font already set in
        // the context.
        g.setFont (juce::Font (30.0f));
        style.paint (g, false, false);
    }
    // Clear of the outline and its corners.
    const juce::Rectangle<int> inside { 20, 3, 80, 34 };
    const auto tall = inkBounds (image.getClippedImage (inside));
    const auto normal = inkBounds (bench.render (flatOff).getClippedImage (inside));
    // If the style applied its own font, both renders would have text of the same height and this
    // difference would vanish.
    EXPECT_GT (tall.getHeight(), normal.getHeight() + 6);
    expectRgbNear (mostOpaqueIn (bench.render (flatOff), { 40, 10, 40, 20 }), 0xffe4e4eb, "content colour");

    // With text the icon moves to h / 2 + 2 from the left; blanks count as no text.
    giveIcon (style.firstIcon);
    // The button is 40 high, so the icon's centre is expected at 40 / 2 + 2 = 22.
    expectRgbNear (bench.render (flatOff).getPixelAt (22, 20), 0xffe4e4eb, "icon beside text");
    EXPECT_EQ (bench.render (flatOff).getPixelAt (60, 14).getAlpha(), 0);
    bench.button.setButtonText ("   ");
    // Blanks leave no ink, so the colour in the middle of the 120 x 40 button must come from the
    // icon.
    expectRgbNear (bench.render (flatOff).getPixelAt (60, 20), 0xffe4e4eb, "icon alone");
}
} // namespace
