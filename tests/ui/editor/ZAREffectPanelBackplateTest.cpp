/*
 * Paints the panel's background component into off-screen images and checks both the pixels and
 * the picture cache behind them. The cache has two stages: a source picture decoded at the first
 * visible paint with a real size, and a scaled copy made from it. A new size or pixel scale
 * replaces only the scaled copy.
 */
#include "support/ZARStubProcessor.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZAREffectPanelBackplate.h"

#include <gtest/gtest.h>

namespace
{
constexpr int panelWidth = 746;
constexpr int panelHeight = 431;

class ZAREffectPanelBackplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // JUCE's image cache is shared by the whole process, so pictures that nobody holds any
        // more are dropped before each test.
        juce::ImageCache::releaseUnusedImages();
        backplate.setVisible (true);
    }

    // Returns the live holder, so a later call shows the state after the latest paint or resize.
    const ZARScaledImage& holder() const { return backplate.getBackgroundImage(); }

    // Declared before the backplate, which takes its address, and therefore destroyed after it.
    ZARStubProcessor services;
    ZAREffectPanelBackplate backplate { &services };
};

TEST_F (ZAREffectPanelBackplateTest, ScaledImageFollowsThePhysicalPixelScale)
{
    backplate.setSize (panelWidth, panelHeight);
    paintToImage (backplate, 1.0f);
    EXPECT_EQ (holder().scaledImage.getWidth(), panelWidth);
    EXPECT_EQ (holder().scaledImage.getHeight(), panelHeight);

    // UI scale 2.0 on a 1x display: the picture's native 1492 x 862.
    paintToImage (backplate, 2.0f);
    EXPECT_EQ (holder().scaledImage.getWidth(), 1492);
    EXPECT_EQ (holder().scaledImage.getHeight(), 862);
    EXPECT_EQ (holder().sourceImage.getWidth(), 1492);
    EXPECT_EQ (holder().sourceImage.getHeight(), 862);

    paintToImage (backplate, 1.25f);
    // 746 x 1.25 is 932.5, exactly halfway, so the expected width depends on how juce::roundToInt
    // settles ties.
    EXPECT_EQ (holder().scaledImage.getWidth(), juce::roundToInt (panelWidth * 1.25f));
}

TEST_F (ZAREffectPanelBackplateTest, DecodesOnceAndRendersAgainOnlyForANewSizeOrScale)
{
    backplate.setSize (panelWidth, panelHeight);
    EXPECT_TRUE (holder().needsDecode); // nothing decoded before the first paint
    paintToImage (backplate);
    ASSERT_FALSE (holder().needsDecode);
    // Copying a juce::Image shares its pixels, and == asks whether two handles share them, not
    // whether they look alike. Holding the copies also keeps the old pixels alive for the
    // comparisons below.
    const auto source = holder().sourceImage;
    const auto scaled = holder().scaledImage;

    // Repaints at the same scale and resizes to the same size reuse the rendered picture.
    paintToImage (backplate);
    backplate.setSize (panelWidth, panelHeight);
    backplate.setBounds (0, 0, panelWidth, panelHeight);
    EXPECT_TRUE (holder().scaledImage == scaled);

    // A new size renders again from the same decoded picture.
    backplate.setSize (panelWidth / 2, panelHeight / 2);
    // No paint has happened since the resize: once the source is decoded, the resize itself
    // renders the new copy.
    EXPECT_FALSE (holder().scaledImage == scaled);
    EXPECT_EQ (holder().scaledImage.getWidth(), panelWidth / 2);
    EXPECT_TRUE (holder().sourceImage == source);

    paintToImage (backplate, 2.0f);
    EXPECT_TRUE (holder().sourceImage == source);
}

TEST_F (ZAREffectPanelBackplateTest, ZeroSizeDecodesAndDrawsNothing)
{
    backplate.setSize (0, 0);
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (image);
        // Paint is called directly, so the component's own handling of empty bounds is exercised.
        backplate.paint (g);
    }
    EXPECT_TRUE (holder().needsDecode);
    EXPECT_FALSE (holder().scaledImage.isValid());
    EXPECT_TRUE (isBlank (image));
}

TEST_F (ZAREffectPanelBackplateTest, PictureFillsThePanelWithItsCornersClipped)
{
    backplate.setSize (panelWidth, panelHeight);
    const auto image = paintToImage (backplate);

    EXPECT_EQ (image.getPixelAt (panelWidth / 2, panelHeight / 2).getAlpha(), 255);
    // Just past the rounding, which ends at x 8, the top edge is opaque. A corner pixel's centre
    // lies 7.5 x 1.414 = 10.6 from the arc's centre, outside the radius of 8.
    EXPECT_EQ (image.getPixelAt (20, 1).getAlpha(), 255);
    // Radius 8 on all four corners.
    for (const auto& corner : { juce::Point { 0, 0 }, { panelWidth - 1, 0 }, { 0, panelHeight - 1 }, { panelWidth - 1, panelHeight - 1 } })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

    // The drawn picture is the embedded one stretched over the bounds.
    const auto& source = holder().sourceImage;
    // The source is twice the panel's size, so its centre matches the panel's centre; the
    // tolerance of 8 leaves room for resampling.
    const auto expected = source.getPixelAt (source.getWidth() / 2, source.getHeight() / 2);
    EXPECT_TRUE (coloursClose (image.getPixelAt (panelWidth / 2, panelHeight / 2), expected, 8));
}

TEST_F (ZAREffectPanelBackplateTest, BufferedToAnImageAndSilentWhileHidden)
{
    EXPECT_NE (backplate.getCachedComponentImage(), nullptr);

    backplate.setSize (panelWidth, panelHeight);
    backplate.setVisible (false);
    EXPECT_TRUE (isBlank (paintToImage (backplate)));
    // Having a size is not enough to decode: the picture waits for a paint while visible.
    EXPECT_TRUE (holder().needsDecode);
}
} // namespace
