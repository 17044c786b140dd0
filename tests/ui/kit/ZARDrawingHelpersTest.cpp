/*
 * Checks the drawing helpers by painting onto small images and reading single pixels back, and the
 * path and text helpers by measured area and exact strings. Expected colours are written out as
 * literals, with a small tolerance where gradients or edges may round. The final test covers the
 * scaled image: one decoded picture shared by two owners, and loads that must change nothing
 * because bounds or data are missing.
 */
#include "constants/ZARBinaryAssets.h"
#include "ui/kit/ZARDrawingHelpers.h"
#include "ui/kit/ZARScaledImage.h"

#include <gtest/gtest.h>

namespace
{
juce::Image canvas (int w, int h)
{
    // Starts fully transparent and always uses the software image type, so that pixels are drawn
    // and read back the same way on each platform.
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

juce::uint32 argbAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

void expectNear (juce::Colour actual, juce::Colour expected, const char* where)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 3) << where;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3) << where;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3) << where;
    // Alpha has no tolerance: a panel that let its background through would be wrong even with
    // matching colours.
    EXPECT_EQ (actual.getAlpha(), 255) << where;
}

float pathArea (const juce::Path& path)
{
    // Shoelace over the flattened outline.
    juce::PathFlatteningIterator it (path);
    // Each straight piece adds the cross product of its end points, which comes to twice the
    // enclosed area: a 2 x 2 square sums to 8 and gives 4. The sign depends on the drawing
    // direction, so it is dropped at the end. The outline has to be closed.
    double area = 0.0;
    while (it.next())
        area += (double) it.x1 * it.y2 - (double) it.x2 * it.y1;
    return (float) std::abs (area / 2.0);
}
} // namespace

TEST (ZARDrawingHelpers, ModulationDepthTooltipTrimsTheDescription)
{
    const auto expected = juce::String ("Modulation Depth\n\nAdjust the depth of the internal modulation applied to the effect. "
                                        "Setting this to 0% will enable manual control with no modulation.");
    EXPECT_EQ (buildModulationDepthTooltip ("the effect"), expected);
    // Left untrimmed, the blank and tab would end up in front of the full stop.
    EXPECT_EQ (buildModulationDepthTooltip ("  the effect \t"), expected);
}

TEST (ZARDrawingHelpers, PanelFillsUseTheirPaletteColours)
{
    auto image = canvas (40, 100);
    {
        // The inner block ends the Graphics object before the pixels are read, so that all drawing
        // has reached the image.
        juce::Graphics g (image);
        fillPanelGradient (g, { 0, 0, 40, 100 }, 0.0f);
    }
    expectNear (image.getPixelAt (20, 0), juce::Colour (0xff6f788a), "outline top");
    expectNear (image.getPixelAt (20, 99), juce::Colour (0xff434c5a), "outline bottom");
    // Two rows in from each end lies the fill and no longer the outline.
    const auto top = image.getPixelAt (20, 2);
    const auto bottom = image.getPixelAt (20, 97);
    EXPECT_NEAR (top.getRed(), 0x4e, 3);
    EXPECT_NEAR (bottom.getRed(), 0x35, 3);
    EXPECT_EQ (top.getAlpha(), 255);

    image = canvas (40, 40);
    {
        juce::Graphics g (image);
        fillInsetPanel (g, { 0, 0, 40, 40 }, 0.0f);
    }
    // This far below the top edge the shade has ended, so the colour must match exactly.
    EXPECT_EQ (argbAt (image, 20, 30), 0xff1c1f24u) << "below the shade";
    EXPECT_LT (image.getPixelAt (20, 0).getRed(), 0x1c) << "darker under the top edge";
    EXPECT_EQ (image.getPixelAt (20, 0).getAlpha(), 255);
}

TEST (ZARDrawingHelpers, ClippedInnerShadowDarkensInsideTheTopEdgeOnly)
{
    auto image = canvas (60, 60);
    {
        juce::Graphics g (image);
        // On white, any darkening shows as a value below 255 and untouched pixels stay exactly
        // white.
        g.fillAll (juce::Colours::white);
        juce::Path outline;
        // A circle around (30, 30) from y = 10 to y = 50, so rows 11 and 48 lie just inside its
        // top and bottom and row 5 lies outside.
        outline.addEllipse (10.0f, 10.0f, 40.0f, 40.0f);
        drawClippedToPath (g, outline, juce::Colours::black);
    }
    EXPECT_LT (image.getPixelAt (30, 11).getRed(), 255) << "just inside the top edge";
    EXPECT_LT (image.getPixelAt (30, 11).getRed(), image.getPixelAt (30, 48).getRed()) << "darkest at the top";
    EXPECT_EQ (argbAt (image, 30, 30), 0xffffffffu) << "the middle is untouched";
    EXPECT_EQ (argbAt (image, 30, 5), 0xffffffffu) << "nothing outside the outline";
}

TEST (ZARDrawingHelpers, ConicTableSizeFollowsLengthAndStops)
{
    struct Case
    {
        float length;
        int extraStops;
        int expected;
    };
    // The table has three entries per whole unit of length: 100.5 is cut to 100 and gives 300,
    // while 0.9 is cut to 0 and raised to the minimum of 1. The upper limit is 256 for each pair
    // of neighbouring stops, so length 1000 gives 256 with two stops and 512 with three.
    for (const auto& c : { Case { 10.0f, 0, 30 }, Case { 0.0f, 0, 1 }, Case { 0.9f, 0, 1 }, Case { 1000.0f, 0, 256 },
                           Case { 1000.0f, 1, 512 }, Case { 100.5f, 2, 300 } })
    {
        juce::ColourGradient gradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue, c.length, 0.0f, false);
        for (int i = 0; i < c.extraStops; ++i)
            gradient.addColour (0.25 * (i + 1), juce::Colours::green);
        EXPECT_EQ (getConicGradientTableSize (gradient), c.expected) << c.length << " " << c.extraStops;
    }
}

TEST (ZARDrawingHelpers, ConicGradientStartsLeftAndAdvancesClockwise)
{
    // Two stops over a long gradient: red at angle -pi (left of the centre), through to blue.
    juce::ColourGradient gradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue, 300.0f, 0.0f, false);
    auto paint = [&] (float rotation)
    {
        auto image = canvas (41, 41);
        juce::Graphics g (image);
        fillConicGradient (g, gradient, { 0, 0, 41, 41 }, rotation);
        return image;
    };

    auto image = paint (0.0f);
    // The pattern begins and ends on the left axis. A pixel just below it would be at the far end,
    // near t = 1, and so blue.
    const auto left = image.getPixelAt (1, 19);   // just above the left axis: t near 0
    const auto top = image.getPixelAt (20, 1);    // a quarter turn clockwise: t = 0.25
    const auto right = image.getPixelAt (39, 20); // half a turn: t = 0.5
    EXPECT_GT (left.getRed(), 240);
    // Blue rises in step with t: 0.25 x 255 is about 64, 0.5 x 255 about 128.
    EXPECT_NEAR (top.getBlue(), 64, 6);
    EXPECT_NEAR (right.getBlue(), 128, 6);
    EXPECT_EQ (left.getAlpha(), 255);

    // 1.25 turns the pattern once round: the same picture.
    const auto turned = paint (1.25f);
    EXPECT_NEAR (turned.getPixelAt (20, 1).getBlue(), top.getBlue(), 2);
    EXPECT_NEAR (turned.getPixelAt (39, 20).getBlue(), right.getBlue(), 2);

    // A zero-length gradient is one colour everywhere.
    juce::ColourGradient flat (juce::Colours::red, 5.0f, 5.0f, juce::Colours::blue, 5.0f, 5.0f, false);
    auto single = canvas (20, 20);
    {
        juce::Graphics g (single);
        fillConicGradient (g, flat, { 0, 0, 20, 20 }, 0.3f);
    }
    // A length of zero leaves a table with a single entry, so two pixels at quite different angles
    // must match exactly.
    EXPECT_EQ (argbAt (single, 2, 2), argbAt (single, 17, 11));
}

TEST (ZARDrawingHelpers, ArcPathIsACrescentOfTheRightHalf)
{
    EXPECT_NEAR (pathArea (createArcPath (0.0f, 0.0f, 10.0f, 10.0f, 0.0f)), 0.0f, 1.0e-2f) << "a = b: zero area";

    const auto crescent = createArcPath (0.0f, 0.0f, 5.0f, 10.0f, 0.0f);
    // The half disc of radius 10 covers 157.1 and the half ellipse with half-axes 5 and 10 covers
    // 78.5, which leaves 78.5 for the crescent. The tolerance of 1.5 allows for curves measured as
    // short straight lines.
    const float halfDisc = juce::MathConstants<float>::pi * 100.0f / 2.0f;
    const float halfEllipse = juce::MathConstants<float>::pi * 50.0f / 2.0f;
    EXPECT_NEAR (pathArea (crescent), halfDisc - halfEllipse, 1.5f);
    EXPECT_TRUE (crescent.contains (8.0f, 0.0f));
    EXPECT_FALSE (crescent.contains (3.0f, 0.0f)) << "inside the ellipse";
    EXPECT_FALSE (crescent.contains (-8.0f, 0.0f)) << "left half";

    const auto moved = createArcPath (100.0f, 50.0f, 5.0f, 10.0f, juce::MathConstants<float>::pi);
    // 92 is 8 to the left of the centre at 100, which mirrors the point (8, 0) of the unrotated
    // crescent.
    EXPECT_TRUE (moved.contains (92.0f, 50.0f)) << "a half turn puts it on the left of (x, y)";
    EXPECT_FALSE (moved.contains (108.0f, 50.0f));
}

TEST (ZARScaledImage, DecodesOnceForTwoOwnersAndIgnoresEmptyBounds)
{
    const auto asset = ZARBinaryAssets::backplate();
    ZARScaledImage first, second;
    for (auto* owner : { &first, &second })
    {
        owner->imageData = asset.data;
        owner->imageDataSize = (int) asset.size;
        owner->bounds = { 0.0f, 0.0f, 373.0f, 215.5f };
        owner->pixelScale = 2.0f;
        owner->loadImageFromMemory();
    }

    ASSERT_TRUE (first.sourceImage.isValid());
    // Image equality compares the shared pixel storage and not the pixel values, so two separate
    // decodes of the same data would differ here.
    EXPECT_EQ (first.sourceImage, second.sourceImage) << "one decoded image behind both owners";
    EXPECT_FALSE (first.needsDecode);
    // Bounds times pixel scale: 373 x 2 = 746 and 215.5 x 2 = 431.
    EXPECT_EQ (first.scaledImage.getWidth(), 746);
    EXPECT_EQ (first.scaledImage.getHeight(), 431);

    const auto before = first.scaledImage;
    // A width of zero gives no usable target size, so the call must leave the earlier scaled image
    // in place.
    first.bounds = { 0.0f, 0.0f, 0.0f, 100.0f };
    first.loadImageFromMemory();
    EXPECT_EQ (first.scaledImage, before);

    ZARScaledImage noData;
    noData.bounds = { 0.0f, 0.0f, 10.0f, 10.0f };
    noData.loadImageFromMemory();
    // The bounds are usable but there is nothing to decode, so the flag stays set and no image
    // appears.
    EXPECT_TRUE (noData.needsDecode);
    EXPECT_FALSE (noData.scaledImage.isValid());
}
