/*
 * Draws popup menu, scroll bar, tooltip, lasso and text editor parts into small transparent images
 * and checks their pixels; sizes, positions, fonts and colours are checked as plain values. Each
 * drawing call gets a Graphics whose scope ends before the image is read. The expected positions
 * follow from the painters' insets, so a changed margin, icon column or corner size moves the
 * pixels to look at. Colour tolerances leave room for antialiasing and gradients, and where the
 * exact pixel is not known, as with glyphs, an area is searched instead.
 */
#include "ui/kit/KitTestImages.h"
#include "ui/kit/ZARLookAndFeel.h"

#include "constants/ZARFonts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class ZARLookAndFeelTest : public ::testing::Test
{
protected:
    // Renders one item of the popup menu into a 200 x 24 image.
    juce::Image paintItem (bool isActive, bool isHighlighted, bool isTicked, const juce::String& text = "Classic")
    {
        auto image = makeCanvas (200, 24);
        juce::Graphics g (image);
        // The two literal false arguments are the separator and submenu flags; there is no
        // shortcut text, icon or text colour.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, isActive, isHighlighted, isTicked, false, text, {}, nullptr, nullptr);
        return image;
    }

    juce::Image paintScrollbar (bool vertical, bool isMouseOver)
    {
        juce::ScrollBar bar (vertical);
        bar.setLookAndFeel (&lookAndFeel);
        auto image = vertical ? makeCanvas (6, 100) : makeCanvas (100, 6);
        {
            juce::Graphics g (image);
            // The thumb covers 20 to 60 of the 100 pixels, so the test can read 5 as track, 40 as
            // thumb and 20 as the thumb's end.
            lookAndFeel.drawScrollbar (g, bar, 0, 0, image.getWidth(), image.getHeight(), vertical, 20, 40, isMouseOver, false);
        }
        bar.setLookAndFeel (nullptr);
        return image;
    }

    ZARLookAndFeel lookAndFeel;
};

// The item text starts after the inset (5) and the icon column (17) of a 200 x 24 item.
const juce::Rectangle<int> itemTextArea { 32, 0, 150, 24 };
} // namespace

TEST_F (ZARLookAndFeelTest, ScrollbarThumbIsAClippedPillLightenedOnHover)
{
    const auto track = juce::Colour (0xfff2f2f5);
    for (const auto vertical : { true, false })
    {
        const auto at = [vertical] (int along, int across)
        { return vertical ? juce::Point<int> (across, along) : juce::Point<int> (along, across); };

        const auto plain = paintScrollbar (vertical, false);
        const auto hovered = paintScrollbar (vertical, true);
        const auto name = std::string (vertical ? "vertical " : "horizontal ");

        expectColourNear (plain.getPixelAt (at (5, 3).x, at (5, 3).y), track, name + "track");
        expectColourNear (plain.getPixelAt (at (40, 3).x, at (40, 3).y), juce::Colour (0xff8d7aff), name + "thumb");
        // 255 - 0.8 * (255 - c), truncated: 8d 7a ff becomes a3 94 ff.
        expectColourNear (hovered.getPixelAt (at (40, 3).x, at (40, 3).y), juce::Colour (0xffa394ff), name + "hovered thumb", 1);
        expectColourNear (hovered.getPixelAt (at (5, 3).x, at (5, 3).y), track, name + "hover leaves the track");

        // Corner size 3 (half the width of 6): the thumb's corner pixel is mostly track.
        const auto corner = plain.getPixelAt (at (20, 0).x, at (20, 0).y);
        // Green separates the two colours best, 0x7a against 0xf2. A value above the midpoint of
        // 182 means that the track makes up more than half of the pixel.
        EXPECT_GT (corner.getGreen(), 0x7a + (0xf2 - 0x7a) / 2) << name << "rounded thumb corner";
        // The track itself is clipped to its pill: its corner pixel is barely covered.
        EXPECT_LT (plain.getPixelAt (0, 0).getAlpha(), 128) << name;
    }
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 6);
}

TEST_F (ZARLookAndFeelTest, PopupBackgroundIsAGradientRoundedBoxWithAGradientOutline)
{
    auto image = makeCanvas (100, 80);
    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, 100, 80);
    }
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "corner size 8";
    expectColourNear (image.getPixelAt (50, 0), juce::Colour (0xff6f788a), "outline top");
    expectColourNear (image.getPixelAt (50, 79), juce::Colour (0xff434c5a), "outline bottom");
    expectColourNear (image.getPixelAt (50, 40), juce::Colour (0xff4e5765).interpolatedWith (juce::Colour (0xff353d47), 0.5f), "fill middle");
    expectColourNear (image.getPixelAt (50, 2), juce::Colour (0xff4e5765), "fill top", 4);
    expectColourNear (image.getPixelAt (50, 77), juce::Colour (0xff353d47), "fill bottom", 4);
    // JUCE makes the menu window opaque when this colour is opaque; alpha 0 lets the corners
    // outside the rounded box stay see-through.
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0x00ffffffu);
}

TEST_F (ZARLookAndFeelTest, SeparatorIsSolidInTheMiddleAndFadesTowardsItsEnds)
{
    auto image = makeCanvas (200, 20);
    {
        juce::Graphics g (image);
        // The colour comes in with alpha 0 and the middle is still drawn opaque, so only its red,
        // green and blue count. Over 200 pixels the line is solid from 0.4 to 0.6, x 80 to 120,
        // and fades to 0 at both ends, which gives about half alpha at x 40. With y = 10.5 the
        // one-pixel line fills exactly row 10.
        drawFadedSeparatorLine (g, 10.5f, 0.0f, 200.0f, juce::Colour (0x006f788a));
    }
    expectColourNear (image.getPixelAt (100, 10), juce::Colour (0xff6f788a), "middle");
    expectColourNear (image.getPixelAt (85, 10), juce::Colour (0xff6f788a), "0.4 stop");
    EXPECT_NEAR (image.getPixelAt (40, 10).getAlpha(), 128, 8) << "halfway to the edge";
    EXPECT_NEAR (image.getPixelAt (160, 10).getAlpha(), 128, 8);
    EXPECT_LT (image.getPixelAt (1, 10).getAlpha(), 10);
    EXPECT_LT (image.getPixelAt (198, 10).getAlpha(), 10);
    EXPECT_EQ (image.getPixelAt (100, 8).getAlpha(), 0) << "one pixel thick";
}

TEST_F (ZARLookAndFeelTest, SeparatorItemDrawsOnlyTheFadedLineAcrossTheReducedArea)
{
    auto image = makeCanvas (200, 20);
    {
        juce::Graphics g (image);
        // The highlight, tick and submenu flags are all on and both texts are given, to show that
        // the separator flag overrides them.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 20 }, true, true, true, true, true, "ignored", "X", nullptr, nullptr);
    }
    // Reduced by 10 and 1: the line lies on y = 1 + 18 / 2 = 10 from x 10 to 190.
    const auto middle = image.getPixelAt (100, 9);
    // A line centred on y = 10 covers half of row 9 and half of row 10, so even its solid middle
    // is only about half opaque here.
    EXPECT_GT (middle.getAlpha(), 100);
    EXPECT_NEAR (middle.getRed(), 0x6f, 2);
    EXPECT_GT (middle.getAlpha(), image.getPixelAt (30, 9).getAlpha());
    EXPECT_EQ (image.getPixelAt (5, 9).getAlpha(), 0) << "starts at the reduced area";
    EXPECT_EQ (countPixelsOtherThan (image, { 0, 0, 200, 8 }, juce::Colour (0x00000000)), 0) << "no text, no bar";
    EXPECT_EQ (countPixelsOtherThan (image, { 0, 12, 200, 8 }, juce::Colour (0x00000000)), 0);
}

TEST_F (ZARLookAndFeelTest, ItemPainterColoursFollowTheItemState)
{
    const auto inactive = paintItem (false, false, false);
    expectColourNear (mostOpaqueIn (inactive, itemTextArea), juce::Colour (0xffa6aec0), "inactive text");
    EXPECT_EQ (countPixelsOtherThan (inactive, { 0, 0, 32, 24 }, juce::Colour (0x00000000)), 0) << "no mark, no bar";

    const auto active = paintItem (true, false, false);
    expectColourNear (mostOpaqueIn (active, itemTextArea), juce::Colour (0xffe4e4eb), "active text");

    // Ticked: the text and the dot take the same light colour.
    const auto ticked = paintItem (false, false, true);
    expectColourNear (mostOpaqueIn (ticked, itemTextArea), juce::Colour (0xfff2f2f5), "inactive ticked text");
    // Icon column (15, 1, 17, 22), less 4 all round and a fifth of the width each side: a dot of 7 at (20, 8.5).
    expectColourNear (ticked.getPixelAt (23, 12), juce::Colour (0xfff2f2f5), "tick dot");
    // The dot covers x 20 to 27 and y 8.5 to 15.5, so these two pixels lie just above and just
    // left of it.
    EXPECT_EQ (ticked.getPixelAt (23, 6).getAlpha(), 0) << "the tick is a dot, not a check mark";
    EXPECT_EQ (ticked.getPixelAt (18, 12).getAlpha(), 0);

    const auto highlighted = paintItem (true, true, false);
    expectColourNear (highlighted.getPixelAt (100, 3), juce::Colour (0xfff2f2f5), "highlight bar");
    EXPECT_EQ (highlighted.getPixelAt (100, 0).getAlpha(), 0) << "the bar spans the reduced area";
    // On the bar every pixel of the text is opaque, and so is its background, so the text is found
    // by darkness and not by opacity.
    expectColourNear (darkestOpaqueIn (highlighted, itemTextArea), juce::Colour (0xff6f788a), "highlighted text");

    // Highlighting an inactive item changes nothing.
    const auto inactiveHighlighted = paintItem (false, true, false);
    EXPECT_EQ (countPixelsOtherThan (inactiveHighlighted, { 0, 0, 200, 24 }, juce::Colour (0x00000000)),
               countPixelsOtherThan (inactive, { 0, 0, 200, 24 }, juce::Colour (0x00000000)));
}

TEST_F (ZARLookAndFeelTest, ItemSizesFollowThePopupFontClampedToTheStandardHeight)
{
    const auto font = lookAndFeel.getPopupMenuFont();
    ASSERT_FLOAT_EQ (font.getHeight(), 17.0f);
    // A row of 21 leaves room for a font of at most 21 / 1.3 = 16.15, less than the popup font's
    // 17, so such rows use the smaller font. A standard height of 0 or below sets no limit.
    const auto clamped = font.withHeight (21.0f / 1.3f);
    const auto width = [] (const juce::Font& f, const juce::String& s)
    { return (int) std::ceil (f.getStringWidthFloat (s)); };

    struct Case
    {
        juce::String text;
        bool isSeparator;
        int standardHeight;
        int expectedHeight;
        int expectedTextWidth;
    };
    // Heights are the font height times 1.5, or 1.25 for a header, cut to an integer: 25.5 gives
    // 25 and 21.25 gives 21. A separator is a tenth of the standard height, or 10 without one. Its
    // width is a fixed 50, so its text width takes off the two heights that the check below adds
    // to every row.
    const Case cases[] = {
        { {}, true, 21, 2, 50 - 2 * 2 },
        { {}, true, 0, 10, 50 - 2 * 10 },
        { "Classic", false, 21, 24, width (clamped, "Classic") },                         // 16.15 x 1.5
        { "Classic", false, 0, 25, width (font, "Classic") },                             // 17 x 1.5
        { "HEADER_Voicing", false, 21, 20, width (clamped, "Voicing") },                  // 16.15 x 1.25, marker not measured
        { "HEADER_Voicing", false, -1, 21, width (font, "Voicing") },                     // how the framework sizes a header
        { "header_Voicing", false, 21, 24, width (clamped, "header_Voicing") },           // the marker is case-sensitive here
        { "Root HEADER_Voicing", false, 21, 24, width (clamped, "Root HEADER_Voicing") }, // and only at the start
    };

    for (const auto& c : cases)
    {
        // Start at -1 so that an output left unwritten fails the checks.
        int w = -1, h = -1;
        lookAndFeel.getIdealPopupMenuItemSize (c.text, c.isSeparator, c.standardHeight, w, h);
        EXPECT_EQ (h, c.expectedHeight) << c.text << " at " << c.standardHeight;
        EXPECT_EQ (w, c.expectedTextWidth + 2 * c.expectedHeight) << c.text << " at " << c.standardHeight;
    }
}

TEST_F (ZARLookAndFeelTest, SectionHeaderDrawsTheTextAfterTheMarkerInAnyCase)
{
    // Gives the image of the header alone; the checks below count its drawn pixels, and equal
    // counts stand in for equal pictures.
    const auto inkOf = [this] (const juce::String& name)
    {
        auto image = makeCanvas (200, 24);
        {
            juce::Graphics g (image);
            lookAndFeel.drawPopupMenuSectionHeader (g, { 0, 0, 200, 24 }, name);
        }
        return image;
    };

    const auto header = inkOf ("HEADER_Voicing");
    EXPECT_GT (countPixelsOtherThan (header, { 28, 0, 172, 24 }, juce::Colour (0x00000000)), 20);
    EXPECT_EQ (countPixelsOtherThan (header, { 0, 0, 28, 24 }, juce::Colour (0x00000000)), 0) << "indented by 28";
    expectColourNear (mostOpaqueIn (header, { 28, 0, 172, 24 }), juce::Colour (0xfff2f2f5), "header text");

    // The drawing searches the marker ignoring case: the same word appears.
    EXPECT_EQ (countPixelsOtherThan (inkOf ("header_Voicing"), { 0, 0, 200, 24 }, juce::Colour (0x00000000)),
               countPixelsOtherThan (header, { 0, 0, 200, 24 }, juce::Colour (0x00000000)));

    EXPECT_EQ (countPixelsOtherThan (inkOf ("Voicing"), { 0, 0, 200, 24 }, juce::Colour (0x00000000)), 0) << "no marker, no text";
}

TEST_F (ZARLookAndFeelTest, TooltipOpensAwayFromTheNearerEdgesAndStaysInsideTheParent)
{
    const juce::String tip ("Depth\n\nHow far the sweep reaches.");
    const auto layout = layoutTooltipText (tip);
    // The box is the laid-out text plus 23 across and 15 down, cut to integers. The two assertions
    // make sure that the layout is not empty; otherwise the cases below would only place a bare
    // margin.
    const auto w = (int) (layout.getWidth() + 23.0f);
    const auto h = (int) (layout.getHeight() + 15.0f);
    ASSERT_GT (w, 23);
    ASSERT_GT (h, 15);

    // Centre of this parent: (200 + 200, 100 + 150).
    const juce::Rectangle<int> parent (200, 100, 400, 300);
    struct Case
    {
        juce::Point<int> mouse;
        juce::Point<int> expected;
    };
    // To the right the box starts 24 from the pointer; to the left it ends 12 before it. The gap
    // above or below is 6. In the last row (150, 50) gives (174, 56), which is moved to the
    // parent's corner (200, 100).
    const Case cases[] = {
        { { 300, 150 }, { 300 + 24, 150 + 6 } },         // upper left: right of and below the pointer
        { { 500, 150 }, { 500 - 12 - w, 150 + 6 } },     // upper right: to the left
        { { 300, 380 }, { 300 + 24, 380 - 6 - h } },     // lower left: above
        { { 500, 380 }, { 500 - 12 - w, 380 - 6 - h } }, // lower right
        { { 400, 250 }, { 400 + 24, 250 + 6 } },         // on the centre counts as the upper left
        { { 150, 50 }, { 200, 100 } },                   // outside: pushed back in
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, c.mouse, parent), juce::Rectangle<int> (c.expected.x, c.expected.y, w, h))
            << c.mouse.toString();

    // A parent narrower and lower than the box cuts it to its own size.
    const juce::Rectangle<int> small (10, 10, w / 2, h / 2);
    // With half the size in both directions there is no place where the box fits, so the result is
    // the parent's own bounds.
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 12, 12 }, small), small);
}

TEST_F (ZARLookAndFeelTest, EmptyTooltipIsTheBareMargin)
{
    // Text of size 0 leaves a box of 0 + 23 by 0 + 15, placed at (10 + 24, 10 + 6).
    EXPECT_EQ (lookAndFeel.getTooltipBounds ({}, { 10, 10 }, { 0, 0, 800, 600 }), juce::Rectangle<int> (34, 16, 23, 15));
}

TEST_F (ZARLookAndFeelTest, TooltipTextWrapsAt350Pixels)
{
    // 1000 characters on one line would be far wider than 350 pixels, so both checks hold only if
    // the text wraps.
    const auto longTip = juce::String::repeatedString ("word ", 200);
    const auto layout = layoutTooltipText (longTip);
    EXPECT_LE (layout.getWidth(), 350.0f);
    EXPECT_GT (layout.getNumLines(), 5);
}

TEST_F (ZARLookAndFeelTest, TooltipIsAGradientBoxWithLightText)
{
    const juce::String tip ("Rate");
    const auto bounds = lookAndFeel.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 800, 600 });
    auto image = makeCanvas (bounds.getWidth(), bounds.getHeight());
    {
        juce::Graphics g (image);
        lookAndFeel.drawTooltip (g, tip, image.getWidth(), image.getHeight());
    }
    const auto w = image.getWidth(), h = image.getHeight();
    expectColourNear (image.getPixelAt (0, 0), juce::Colour (0xff6f788a), "square corner, outline");
    expectColourNear (image.getPixelAt (w / 2, h - 1), juce::Colour (0xff434c5a), "outline bottom");
    // The last factor comes to 0.5: halfway down, the fill is halfway between its two colours.
    expectColourNear (image.getPixelAt (3, h / 2), juce::Colour (0xff434c5a).interpolatedWith (juce::Colour (0xff353d47), (float) h / 2 / h), "fill", 5);
    // The fill changes from row to row, so each row is compared with its own first pixel. Columns
    // 1 to 11 are checked; the outline in column 0 and in the first and last rows is left out.
    for (int y = 1; y < h - 1; ++y)
        EXPECT_EQ (countPixelsOtherThan (image, { 1, y, 11, 1 }, image.getPixelAt (1, y)), 0) << "the text starts 12 pixels in, row " << y;
    expectColourNear (brightestIn (image, { 12, 7, w - 12, h - 7 }), juce::Colour (0xffe4e4eb), "text");
}

TEST_F (ZARLookAndFeelTest, LassoIsATranslucentRedRoundedBox)
{
    juce::Component lasso;
    lasso.setSize (40, 30);
    auto image = makeCanvas (40, 30);
    {
        juce::Graphics g (image);
        lookAndFeel.drawLasso (g, lasso);
    }
    // 0x26 is 38 of 255, about 15 percent, while the outline keeps full opacity.
    expectColourNear (image.getPixelAt (20, 15), juce::Colour (0xffff4647).withAlpha ((juce::uint8) 0x26), "fill", 4);
    expectColourNear (image.getPixelAt (20, 0), juce::Colour (0xffff4647), "outline");
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 40) << "corner size 4";
}

TEST_F (ZARLookAndFeelTest, TextEditorBackgroundIsALightPillWithoutOutline)
{
    juce::TextEditor editor;
    auto image = makeCanvas (60, 20);
    {
        juce::Graphics g (image);
        lookAndFeel.fillTextEditorBackground (g, 60, 20, editor);
        // Runs after the fill, so an outline drawn here would show in row 0.
        lookAndFeel.drawTextEditorOutline (g, 60, 20, editor);
    }
    expectColourNear (image.getPixelAt (30, 10), juce::Colour (0xfff2f2f5), "fill");
    expectColourNear (image.getPixelAt (30, 0), juce::Colour (0xfff2f2f5), "no outline on top");
    EXPECT_LT (image.getPixelAt (1, 1).getAlpha(), 60) << "corner size half the height";

    // createCaretComponent hands ownership to the caller, so the pointer is wrapped at once.
    std::unique_ptr<juce::CaretComponent> caret (lookAndFeel.createCaretComponent (&editor));
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId).getARGB(), 0xffa6aec0u);
}

TEST_F (ZARLookAndFeelTest, TickShapeIsACircleOfTheGivenHeight)
{
    const auto tick = lookAndFeel.getTickShape (12.0f);
    EXPECT_EQ (tick.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 12.0f, 12.0f));

    auto image = makeCanvas (12, 12);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (tick);
    }
    EXPECT_EQ (image.getPixelAt (6, 6).getAlpha(), 255);
    EXPECT_GT (image.getPixelAt (6, 0).getAlpha(), 200) << "touches the top";
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 10) << "round, not square";

    // A height of 0 or below gives a circle of 10 instead of an empty path.
    EXPECT_EQ (lookAndFeel.getTickShape (0.0f).getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_EQ (lookAndFeel.getTickShape (-3.0f).getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f));
}

TEST_F (ZARLookAndFeelTest, InterInThreeStylesMapsToTheEmbeddedFace)
{
    struct Case
    {
        const char* name;
        const char* style;
        bool embedded;
    };
    const Case cases[] = {
        { "Inter", "SemiBold", true },
        { "Inter", "Medium", true },
        { "Inter", "Regular", true },
        { "Inter", "Bold", false },
        { "inter", "SemiBold", false },
        { "DejaVu Sans", "Regular", false },
    };
    for (const auto& c : cases)
    {
        const auto face = lookAndFeel.getTypefaceForFont (juce::Font (c.name, c.style, 12.0f));
        // Compares the typeface objects, not their names: a mapped font has to yield the very face
        // that uiTypeface() returns. Family and style are matched exactly, so lower-case inter and
        // Bold get another face, which still must not be null.
        EXPECT_EQ (face.get() == ZARFonts::uiTypeface().get(), c.embedded) << c.name << " " << c.style;
        EXPECT_NE (face.get(), nullptr);
    }
}

TEST_F (ZARLookAndFeelTest, ComboBoxPopupIsOneColumnAtLeastATenthWiderThanTheBox)
{
    juce::ComboBox box;
    box.setSize (101, 20);
    box.addItem ("Classic", 1);
    box.addItem ("Through-zero", 7);
    box.setSelectedId (7, juce::dontSendNotification);
    juce::Label label;
    label.setSize (80, 13);

    const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getTargetComponent(), &box);
    // 7 is the item's id, not its position; the box holds only two items.
    EXPECT_EQ (options.getItemThatMustBeVisible(), 7);
    EXPECT_EQ (options.getInitiallySelectedItemId(), 0) << "no item is preselected";
    EXPECT_EQ (options.getMinimumWidth(), 121); // 1.2 x 101, truncated
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    // The same 21 as in the item size cases, where it clamps the font; the label's 13 must not get
    // through.
    EXPECT_EQ (options.getStandardItemHeight(), 21) << "not the label's height";

    EXPECT_EQ (lookAndFeel.getComboBoxFont (box), ZARFonts::uiFont10());
}

TEST_F (ZARLookAndFeelTest, ColoursAndProcessorSlotAfterConstruction)
{
    EXPECT_EQ (lookAndFeel.findColour (juce::ScrollBar::thumbColourId).getARGB(), 0xff8d7affu);
    EXPECT_EQ (lookAndFeel.findColour (juce::ScrollBar::backgroundColourId).getARGB(), 0xfff2f2f5u);
    EXPECT_EQ (lookAndFeel.processorInterface, nullptr);
}

TEST_F (ZARLookAndFeelTest, SubMenuArrowAndIconTakeTheirPlaces)
{
    // Item (15, 1, 170, 22) after the reductions; the arrow, 0.6 of the popup font's ascent, sits at its right.
    const auto arrowH = 0.6f * lookAndFeel.getPopupMenuFont().getAscent();
    // 185 is the right edge of the item, 15 + 170. The arrow's height also serves as the width of
    // its column.
    const auto arrowX = 185 - (int) arrowH;

    auto image = makeCanvas (200, 24);
    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, false, true, "Mode", {}, nullptr, nullptr);
    }
    // The tolerance of 30 allows for a thin stroke that may not cover a pixel fully.
    expectColourNear (mostOpaqueIn (image, { arrowX, 10, (int) arrowH, 4 }), juce::Colour (0xffe4e4eb), "arrow tip", 30);
    EXPECT_EQ (countPixelsOtherThan (image, { arrowX - 4, 0, 3, 24 }, juce::Colour (0x00000000)), 0) << "the arrow starts at its column (its round caps reach one pixel left)";

    // An icon fills the icon column (scaled down only, centred) and pushes the text half a font height right.
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f)));
    icon.setFill (juce::Colours::red);
    image = makeCanvas (200, 24);
    {
        juce::Graphics g (image);
        // Ticked and given an icon at once: the icon has to take the dot's place.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, true, false, "Mode", {}, &icon, nullptr);
    }
    expectColourNear (image.getPixelAt (23, 12), juce::Colour (0xffff0000), "icon, not the tick dot");
    // The 40 x 40 icon shrinks to 17 x 17 and is centred in the 22 rows from y = 1, so it covers y
    // 3.5 to 20.5.
    EXPECT_EQ (image.getPixelAt (23, 2).getAlpha(), 0) << "scaled to the column's width of 17";
    // The item's height of 22 limits the font to 22 / 1.3 = 16.92; half of that is 8.46, rounded
    // to 8, so the text starts at 40.
    const auto textStart = 32 + juce::roundToInt (22.0f / 1.3f * 0.5f);
    EXPECT_EQ (countPixelsOtherThan (image, { 33, 0, textStart - 33, 24 }, juce::Colour (0x00000000)), 0);
    expectColourNear (mostOpaqueIn (image, { textStart, 0, 40, 24 }), juce::Colour (0xffe4e4eb), "text after the icon");
}
