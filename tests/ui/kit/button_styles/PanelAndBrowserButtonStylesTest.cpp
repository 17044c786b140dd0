/*
 * Checks four button styles, ids 19, 21, 22 and 23, by painting them to an image and comparing
 * sampled pixels with expected colours. Each test sets up a bench with a size and text, asks it
 * for an image of one state, then reads fills and strokes at fixed pixels and text as the
 * strongest ink inside a box. The sample points depend on the button sizes chosen here, so
 * changing a size or text means choosing the points again. The last test needs no painting and
 * checks only how pack names are spelled.
 */
#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBS_ActionableIssuePanelButton.h"
#include "ui/kit/button_styles/ZARBS_PackBrowserRow.h"

namespace
{
constexpr auto panelOff = ButtonState::off, panelOffHover = ButtonState::offHover, panelOn = ButtonState::on, panelOnHover = ButtonState::onHover,
               panelDown = ButtonState::down, panelDisabled = ButtonState::disabled;

// The pixel of area farthest from a background colour: the ink of text drawn on it.
juce::Colour inkOn (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 background)
{
    // The distance adds up the three channel differences: from 0xff1c1f24 to 0xffe4e4eb it is 200
    // + 197 + 199 = 596. An antialiased glyph edge is a blend of the two and scores lower, so the
    // solid core of a stroke wins.
    const juce::Colour bg (background);
    const auto distance = [bg] (juce::Colour c)
    { return std::abs (c.getRed() - bg.getRed()) + std::abs (c.getGreen() - bg.getGreen()) + std::abs (c.getBlue() - bg.getBlue()); };
    return bestPixelIn (image, area, bg, [&] (auto c, auto best)
                        { return c.getAlpha() == 255 && distance (c) > distance (best); });
}

struct FillAndTextRow
{
    int id;
    ButtonState state;
    // Serves twice: as the expected fill, and as the background the text ink is measured against.
    juce::uint32 fill;
    juce::uint32 text;
};

// Sampled on a 90 x 30 button: the fill at (8, 15), left of the text, the text in the middle.
const FillAndTextRow fillAndTextTable[] {
    // The issue panel's cell looks the same on and off; highlight and press both activate it.
    { 19, panelOff, 0xff1c1f24, 0xffe4e4eb },
    { 19, panelOn, 0xff1c1f24, 0xffe4e4eb },
    { 19, panelDisabled, 0xff1c1f24, 0xffe4e4eb },
    { 19, panelOffHover, 0xff8d7aff, 0xfff2f2f5 },
    { 19, panelOnHover, 0xff8d7aff, 0xfff2f2f5 },
    { 19, panelDown, 0xff8d7aff, 0xfff2f2f5 },
    // The tag previews the opposite of its toggle state while pressed.
    { 21, panelOff, 0xffc9c9d2, 0xff434c5a },
    { 21, panelOffHover, 0xff6f788a, 0xffc9c9d2 },
    { 21, panelOn, 0xff665cea, 0xffe4e4eb },
    { 21, panelOnHover, 0xff8d7aff, 0xffe4e4eb },
    { 21, panelDown, 0xff8d7aff, 0xffe4e4eb },
    { 21, panelDisabled, 0xffc9c9d2, 0xff434c5a },
};

TEST (PanelAndBrowserButtonStyles, FillAndTextFollowTheStateTables)
{
    for (const auto& row : fillAndTextTable)
    {
        // A new bench for each row keeps toggle and enabled state from carrying over between rows.
        StyleTestBench bench (row.id, 90, 30, "HHHH");
        const auto image = bench.render (row.state);
        const auto where = "id " + std::to_string (row.id) + " " + nameOf (row.state);
        expectColourNear (image.getPixelAt (16, 15), juce::Colour (row.fill), where + " fill");
        // The box spans x 25 to 64 and y 8 to 21, clear of the fill sample at x = 16. The wide
        // tolerance of 24 allows for thin strokes that never cover a pixel completely.
        expectRgbNear (inkOn (image, { 25, 8, 40, 14 }, row.fill), row.text, where + " text", 24);
    }

    // Pressing a tag that is on shows the off look.
    StyleTestBench tag (21, 90, 30, "HHHH");
    // The toggle is set by hand and painted through renderFlags, because render (panelDown) would
    // first switch it off. The expected colours equal the tag's off-hover row in the table.
    tag.button.setToggleState (true, juce::dontSendNotification);
    const auto pressed = tag.renderFlags (false, true);
    expectColourNear (pressed.getPixelAt (16, 15), juce::Colour (0xff6f788a), "pressed while on");
    expectRgbNear (inkOn (pressed, { 25, 8, 40, 14 }, 0xff6f788a), 0xffc9c9d2, "pressed while on, text", 24);
}

TEST (PanelAndBrowserButtonStyles, IssueButtonsRoundOnlyTheOuterBottomCorners)
{
    // Rows of one, two and three buttons: first and last flags as the panel sets them.
    struct Cell
    {
        bool first, last;
    };
    const std::vector<std::vector<Cell>> rows {
        { { true, true } },
        { { true, false }, { false, true } },
        { { true, false }, { false, false }, { false, true } },
    };
    for (const auto& row : rows)
        for (const auto& cell : row)
        {
            StyleTestBench bench (19, 60, 30);
            auto& style = bench.style<ZARBS_ActionableIssuePanelButton>();
            // The flags must be in place before the render, and the bench is new for each cell so
            // they cannot leak into the next one.
            style.isFirst = cell.first;
            style.isLast = cell.last;
            const auto image = bench.render (panelOff);
            const auto where = std::to_string (row.size()) + " in a row, first " + std::to_string (cell.first) + " last " + std::to_string (cell.last);
            // A square corner is filled up to its edge pixel (the clip's antialiasing leaves a trace), a
            // rounded one of radius 7 leaves it empty.
            const auto square = [&image] (int x, int y)
            { return image.getPixelAt (x, y).getAlpha() > 200; };
            EXPECT_TRUE (square (0, 0)) << where;
            EXPECT_TRUE (square (59, 0)) << where;
            // For the left button of two, first is true and last is false: (0, 29) must not be
            // square while (59, 29) must be. The top corners above stay square whatever the flags.
            EXPECT_EQ (square (0, 29), ! cell.first) << where;
            EXPECT_EQ (square (59, 29), ! cell.last) << where;
            // Stricter than the threshold of 200: a rounded corner pixel must have no alpha at
            // all, and a square one must have some.
            EXPECT_EQ (image.getPixelAt (0, 29).getAlpha() == 0, cell.first) << where;
        }
}

TEST (PanelAndBrowserButtonStyles, PresetRowPillAndFixedTextPlace)
{
    StyleTestBench bench (22, 300, 28, "HHHH");
    // The pixel centre (8.5, 14.5) lies 14.5 / 28, about 0.52, of the way down the ramp, so the
    // expected colour is roughly midway between its ends.
    const auto onImage = bench.render (panelOn);
    // Vertical ramp from (0, 0) to (0, 28), sampled left of the text.
    expectRgbNear (onImage.getPixelAt (8, 14), gradientAt (0xff8d7aff, { 0, 0 }, 0xff665cea, { 0, 28 }, { 8.5f, 14.5f }).getARGB(), "on fill");
    expectRgbNear (onImage.getPixelAt (150, 0), 0xff8d7aff, "on stroke");

    const auto hover = bench.render (panelOffHover);
    expectColourNear (hover.getPixelAt (8, 14), juce::Colour (0xff282c33), "hover fill");
    expectRgbNear (hover.getPixelAt (150, 0), gradientAt (0xff6f788a, { 0, 0 }, 0xff434c5a, { 0, 28 }, { 150.5f, 0.5f }).getARGB(), "hover stroke", 6);

    // With no pill painted in these states, the text is the only ink, so the most opaque pixel of
    // the whole image gives the text colour.
    for (const auto state : { panelOff, panelDown })
    {
        const auto image = bench.render (state);
        EXPECT_EQ (image.getPixelAt (8, 14).getAlpha(), 0) << nameOf (state);
        EXPECT_EQ (image.getPixelAt (150, 0).getAlpha(), 0) << nameOf (state);
        expectRgbNear (mostOpaqueIn (image, image.getBounds()), 0xffe4e4eb, nameOf (state));
    }

    // The text box is (14, 7, 200, 14) whatever the width: long names are cut with an ellipsis before 214.
    bench.button.setButtonText (juce::String::repeatedString ("Bold HH ", 12));
    // The off state has no fill or stroke to widen the bounds. Right and bottom are exclusive
    // edges, hence 14 + 200 = 214 and 7 + 14 = 21.
    const auto ink = inkBounds (bench.render (panelOff));
    EXPECT_GE (ink.getX(), 14);
    EXPECT_LE (ink.getRight(), 214);
    EXPECT_GE (ink.getY(), 7);
    EXPECT_LE (ink.getBottom(), 21);
}

TEST (PanelAndBrowserButtonStyles, PackRowCardStrokeAndText)
{
    StyleTestBench bench (23, 240, 42, "HHHH");
    giveIcon (bench.button.getStyle().firstIcon);
    // Green differs from every colour in the table below, so the icon check in each row shows that
    // the style leaves the icon's own colour alone.
    bench.button.getStyle().firstIcon.setColour (0xff00ff00);

    struct Row
    {
        ButtonState state;
        juce::uint32 stroke;
        bool twoPixels;
        juce::uint32 text;
    };
    const Row table[] {
        { panelOff, 0xff434c5a, false, 0xffa6aec0 },
        { panelDown, 0xff434c5a, false, 0xffa6aec0 },
        { panelDisabled, 0xff434c5a, false, 0xffa6aec0 },
        { panelOffHover, 0xff8d7aff, false, 0xffe4e4eb },
        { panelOn, 0xffe4e4eb, true, 0xffe4e4eb },
        { panelOnHover, 0xffe4e4eb, true, 0xffe4e4eb },
    };
    for (const auto& row : table)
    {
        const auto image = bench.render (row.state);
        expectColourNear (image.getPixelAt (120, 0), juce::Colour (row.stroke), std::string (nameOf (row.state)) + " stroke");
        // Row y = 1 tells the stroke widths apart: a two-pixel stroke still covers it, while under
        // a one-pixel stroke the card colour shows.
        expectColourNear (image.getPixelAt (120, 1), juce::Colour (row.twoPixels ? row.stroke : 0xff1c1f24), std::string (nameOf (row.state)) + " second row");
        expectColourNear (image.getPixelAt (230, 35), juce::Colour (0xff1c1f24), std::string (nameOf (row.state)) + " card");
        expectRgbNear (inkOn (image, { 50, 13, 100, 16 }, 0xff1c1f24), row.text, std::string (nameOf (row.state)) + " text", 24);
        expectRgbNear (image.getPixelAt (26, 21), 0xff00ff00, std::string (nameOf (row.state)) + " icon");
    }

    EXPECT_TRUE (bench.button.getStyle().shadow->isShadowEnabled());
}

TEST (PanelAndBrowserButtonStyles, PackNamesAreTitleCasedWithFixedForms)
{
    // Capitals in the input are lowered too, as DARK PADS becomes Dark Pads, except in the fixed
    // forms. The swtw case shows that TW inside a longer word gets ordinary title casing.
    const std::pair<const char*, const char*> cases[] {
        { "deep bass textures", "Deep Bass Textures" },
        { "lfo and eq sweeps in hz", "LFO And EQ Sweeps In Hz" },
        { "tw - midi fx", "TW - MIDI FX" },
        { "TW - DARK PADS", "TW - Dark Pads" },
        { "swtw - not a prefix", "Swtw - Not A Prefix" },
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ (ZARBS_PackBrowserRow::displayName (name), juce::String (shown)) << name;
}
} // namespace
