/*
 * Paints a ZARBS_NeumorphicText style straight into a small off-screen image and compares single
 * pixels with expected gradient colours. The fixture sizes a plain button first and then calls the
 * style's resize step by hand. Toggle state is set on the button, while hover and press are passed
 * as paint arguments.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicText.h"

#include <gtest/gtest.h>

namespace
{
struct Rgb
{
    double r, g, b;
};

// Blends each channel without rounding: 0.25 of the way from 0xff434c5a to 0xff353d47 gives red 67
// + 0.25 * (53 - 67) = 63.5.
Rgb mix (juce::uint32 from, juce::uint32 to, double t)
{
    const auto a = juce::Colour (from), b = juce::Colour (to);
    return { a.getRed() + t * (b.getRed() - a.getRed()), a.getGreen() + t * (b.getGreen() - a.getGreen()), a.getBlue() + t * (b.getBlue() - a.getBlue()) };
}

void expectNearRgb (juce::Colour pixel, Rgb expected)
{
    constexpr double tolerance = 4.0;
    EXPECT_NEAR (pixel.getRed(), expected.r, tolerance);
    EXPECT_NEAR (pixel.getGreen(), expected.g, tolerance);
    EXPECT_NEAR (pixel.getBlue(), expected.b, tolerance);
}

class NeumorphicTextTest : public ::testing::Test
{
protected:
    NeumorphicTextTest()
    {
        owner.setBounds (0, 0, 60, 20);
        style.buttonResized();
    }

    juce::Colour paintAt (int x, int y, bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 60, 20, true);
        {
            // The inner scope ends the Graphics before the pixel is read, so drawing is complete
            // by then.
            juce::Graphics g (image);
            style.paint (g, highlighted, down);
        }
        return image.getPixelAt (x, y);
    }

    // Must stay declared before the style, which is constructed from it.
    juce::TextButton owner;
    ZARBS_NeumorphicText style { owner, nullptr };
};

// (12, 5) lies 0.25 down the vertical ramp and 0.187 along the diagonal one from (2, 2) to (56, 16).
constexpr int sampleX = 12, sampleY = 5;
constexpr double alongVertical = 0.25, alongDiagonal = 582.0 / 3112.0;

TEST_F (NeumorphicTextTest, FillFollowsTheStateTable)
{
    expectNearRgb (paintAt (sampleX, sampleY, false, false), mix (0xff434c5a, 0xff353d47, alongVertical));
    expectNearRgb (paintAt (sampleX, sampleY, true, false), mix (0xff434c5a, 0xff353d47, alongVertical));

    // The toggle stays on for the rest of the test, so the pressed case competes with it: the
    // swapped gradient ends give a red near 134 instead of 109.
    owner.setToggleState (true, juce::dontSendNotification);
    expectNearRgb (paintAt (sampleX, sampleY, false, false), mix (0xff665cea, 0xff8d7aff, alongDiagonal));
    expectNearRgb (paintAt (sampleX, sampleY, true, false), mix (0xff665cea, 0xff8d7aff, alongDiagonal));
    // Pressed wins over on.
    expectNearRgb (paintAt (sampleX, sampleY, false, true), mix (0xff8d7aff, 0xff665cea, alongDiagonal));
}

TEST_F (NeumorphicTextTest, OutlineIsAPillWithItsStateColour)
{
    // The top edge of the pill at x = 30 is the 1-pixel outline; the corners stay clear.
    expectNearRgb (paintAt (30, 0, true, false), mix (0xff8d7aff, 0xff8d7aff, 0.0));
    EXPECT_EQ (paintAt (0, 0, false, false).getAlpha(), 0);
    EXPECT_FALSE (style.outlinePath.isEmpty());
}

TEST_F (NeumorphicTextTest, BeforeTheFirstResizeOnlyTextIsDrawn)
{
    juce::TextButton fresh ("Go");
    fresh.setSize (60, 20);
    ZARBS_NeumorphicText unsized { fresh, nullptr };
    juce::Image image (juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g (image);
        unsized.paint (g, false, false);
    }
    EXPECT_EQ (image.getPixelAt (sampleX, sampleY).getAlpha(), 0);

    // Scans the middle of the button, because the exact glyph pixels depend on the font.
    bool textDrawn = false;
    for (int x = 20; x < 40; ++x)
        for (int y = 4; y < 16; ++y)
            textDrawn = textDrawn || image.getPixelAt (x, y).getAlpha() > 0;
    EXPECT_TRUE (textDrawn);
}
} // namespace
