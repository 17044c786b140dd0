/*
 * Checks how styles 15 and 17 draw their text and background by rendering them in a StyleTestBench
 * and measuring the resulting pixels. Each bench fixes the style id, size and text; a test then
 * changes fields on the live style object and renders again, so fields must be set before the
 * render that should show them. Colours are compared with a tolerance, layout through the area the
 * ink covers.
 */
#include "ui/kit/button_styles/ZARBS_TextOne.h"

#include "ui/kit/button_styles/StyleTestBench.h"

namespace
{
struct TextColourRow
{
    int id;
    ButtonState state;
    juce::uint32 ink;
};

// Highlight picks the over colour, the toggle state on or off; pressing and enablement change nothing.
const TextColourRow textColourTable[] {
    { 15, ButtonState::off, 0xffe4e4eb },
    { 15, ButtonState::offHover, 0xffa6aec0 },
    { 15, ButtonState::on, 0xff8d7aff },
    { 15, ButtonState::onHover, 0xffa68bfa },
    { 15, ButtonState::down, 0xffe4e4eb },
    { 15, ButtonState::disabled, 0xffe4e4eb },
    { 17, ButtonState::off, 0xffa6aec0 },
    { 17, ButtonState::offHover, 0xff4e5765 },
    { 17, ButtonState::on, 0xffe4e4eb },
    { 17, ButtonState::onHover, 0xffa6aec0 },
    { 17, ButtonState::down, 0xffa6aec0 },
    { 17, ButtonState::disabled, 0xffa6aec0 },
};

TEST (TextButtonStyles, TextColourFollowsToggleAndHoverOnly)
{
    for (const auto& row : textColourTable)
    {
        // A new bench per row keeps the toggle or hover state of one row from leaking into the
        // next.
        StyleTestBench bench (row.id, 80, 20, "HHHH");
        const auto where = "id " + std::to_string (row.id) + " " + nameOf (row.state);
        const auto image = bench.render (row.state);
        expectRgbNear (mostOpaqueIn (image, image.getBounds()), row.ink, where);
    }
}

TEST (TextButtonStyles, BackgroundFadesWhileDisabled)
{
    // The sample at (40, 2) lies in the top rows, away from the small centred letter, so it shows
    // background only. Disabling keeps the colour and lowers alpha from 0xff to 0xbf, which is 191
    // of 255 or about three quarters.
    StyleTestBench bench (15, 80, 20, "x");
    auto& style = bench.style<ZARBS_TextOne>();
    style.drawBackground = true;
    style.backgroundColour = 0xff353d47;

    expectColourNear (bench.render (ButtonState::off).getPixelAt (40, 2), juce::Colour (0xff353d47), "enabled");
    expectColourNear (bench.render (ButtonState::disabled).getPixelAt (40, 2), juce::Colour (0xbf353d47), "disabled");
    EXPECT_EQ (bench.render (ButtonState::off).getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
}

struct LayoutCase
{
    const char* name;
    juce::String text;
    bool inkInTopHalf;
    bool inkInBottomHalf;
};

TEST (TextButtonStyles, LineBreaksSplitIntoTwoHalves)
{
    const LayoutCase cases[] {
        { "single line sits in the middle", "HH", true, true },
        { "line feed", "HH\nHH", true, true },
        { "carriage return and line feed", "HH\r\nHH", true, true },
        { "carriage return only leaves the bottom empty", "HH\rHH", true, false },
        { "line feed first leaves the top empty", "\nHH", false, true },
    };
    for (const auto& c : cases)
    {
        // At 40 pixels high, each half is 20 rows, matching the two rectangles counted below.
        StyleTestBench bench (15, 80, 40, c.text);
        const auto image = bench.render (ButtonState::off);
        EXPECT_EQ (countPixelsOtherThan (image, { 0, 0, 80, 20 }, {}) > 0, c.inkInTopHalf) << c.name;
        EXPECT_EQ (countPixelsOtherThan (image, { 0, 20, 80, 20 }, {}) > 0, c.inkInBottomHalf) << c.name;
    }

    // A single line in 40 pixels straddles the middle; two lines keep clear of it.
    StyleTestBench split (15, 80, 40, "HH\nHH");
    // Ink on both sides of row 20 plus an empty band over rows 18 to 21 proves there are two
    // separate lines.
    const auto ink = inkBounds (split.render (ButtonState::off));
    EXPECT_LT (ink.getY(), 20);
    EXPECT_GT (ink.getBottom(), 20);
    EXPECT_EQ (countPixelsOtherThan (split.render (ButtonState::off), { 0, 18, 80, 4 }, {}), 0);
}

TEST (TextButtonStyles, VerticalTextRunsUpTheButtonAndWinsOverBreaks)
{
    // The text holds a line feed on purpose: if the break won, the ink would not form one tall
    // column.
    StyleTestBench bench (15, 20, 100, "HHHHHH\nHH");
    bench.style<ZARBS_TextOne>().verticalText = true;
    const auto ink = inkBounds (bench.render (ButtonState::off));
    EXPECT_GT (ink.getHeight(), 2 * ink.getWidth());
    EXPECT_NEAR (ink.getCentreY(), 50, 8);
}

TEST (TextButtonStyles, PaddingInsetsTheSingleLineOnly)
{
    // The text is long enough to press against both limits: 20 pixels of padding on each side of
    // 100 leave x from 20 to 80.
    StyleTestBench bench (15, 100, 30, "HHHHHHHHHHHHHHHHHHHH");
    auto& style = bench.style<ZARBS_TextOne>();
    style.horizontalPadding = 20;
    style.verticalPadding = 4;
    const auto ink = inkBounds (bench.render (ButtonState::off));
    EXPECT_GE (ink.getX(), 20);
    EXPECT_LE (ink.getRight(), 80);

    // More than half the size leaves no room at all.
    style.horizontalPadding = 51;
    // The width left is 100 - 2 * 51 = -2, so nothing may be drawn.
    EXPECT_EQ (countPixelsOtherThan (bench.render (ButtonState::off), { 0, 0, 100, 30 }, {}), 0);

    // The two-line layout ignores the padding.
    bench.button.setButtonText ("HHHHHHHHHHHHHHHHHHHHHH\nHH");
    // The padding of 51 is still set here, so ink left of x = 20 shows that it was not applied.
    EXPECT_LT (inkBounds (bench.render (ButtonState::off)).getX(), 20);
}
} // namespace
