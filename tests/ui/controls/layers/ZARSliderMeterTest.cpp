/*
 * Drives the level meter inside the slider's meter track by hand, frame by frame, and checks both
 * the decibel values it keeps and the bars it paints. Output levels are stored in an effect node
 * of the test plugin; a call to onVBlankFrame takes them into the meter's levelSource, and a paint
 * turns levelSource into pixels. Tests of the drawing run one frame to set up the scale and then
 * overwrite levelSource themselves, so no frame may come between that and the paint.
 */
#include "ui/controls/layers/ZARSliderMeter.h"

#include "engine/ZARProcessorNodeBase.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/layers/ZARSliderLayerGroup.h"
#include "ui/controls/layers/ZARSliderMeterTrack.h"
#include "ui/editor/PaintProbes.h"
#include "ui/kit/KitTestImages.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr int meterInputGain = 0, meterDryWet = 2;

class SliderMeterTest : public ::testing::Test
{
protected:
    // The type must be set first, because meter() finds its target through the track of a meter
    // slider. The showing check is replaced since no window is open in a test; the flag then plays
    // the part of being on screen.
    SliderMeterTest()
    {
        container.setKnobType (10);
        meter().setShowingCheck ([this]
                                 { return showing; });
    }

    // The body runs before the members are destroyed, so the plugin still exists when the levels
    // go back to zero.
    ~SliderMeterTest() override { setOutput (0.0f, 0.0f); }

    // Looked up anew on each call, through the group the knob has now. Both casts throw for a type
    // without a meter.
    ZARSliderMeter& meter()
    {
        auto& group = dynamic_cast<ZARSliderLayerGroup&> (*container.getKnob().getLayerGroup());
        return dynamic_cast<ZARSliderMeterTrack&> (group.getTrack()).meter;
    }

    ZARProcessorNodeBase& effectNode() { return *services.plugin->getAudioGraphManager()->getProcessorNode (3); }

    // Stores linear gains; the meter works in decibels, so 0.5 appears there as about -6 dB.
    void setOutput (float left, float right)
    {
        effectNode().getMeterValue ("OUTPUT_AMP_LEFT")->store (left);
        effectNode().getMeterValue ("OUTPUT_AMP_RIGHT")->store (right);
    }

    // Paints without running a frame, so levels written by a test are shown as they stand.
    juce::Image paintMeter()
    {
        auto image = makeCanvas (meter().getWidth(), meter().getHeight());
        juce::Graphics g (image);
        meter().paint (g);
        return image;
    }

    ControlTestServices services;
    ZARKnobContainer container { &services };
    bool showing = true;
};

TEST_F (SliderMeterTest, ScaleFromTheGainRangeAndAlwaysTheOutputPair)
{
    container.attachToParameter (meterInputGain);
    // The scale is read only after a frame has run on the attached parameter.
    meter().onVBlankFrame();
    auto& source = meter().levelSource;
    EXPECT_EQ (source.node, &effectNode());
    // The scale is the range moved down until it ends at 0: -60 - 12 gives -72.
    EXPECT_FLOAT_EQ (source.floorDb, -72.0f); // -60 .. 12 dB
    EXPECT_FLOAT_EQ (source.ceilingDb, 0.0f);
    EXPECT_EQ (source.leftValueNames, juce::StringArray ("OUTPUT_AMP_LEFT"));
    EXPECT_EQ (source.rightValueNames, juce::StringArray ("OUTPUT_AMP_RIGHT"));

    // The input gain's slider still shows the output: whatever the parameter, the output pair.
    ZARKnobContainer other { &services };
    other.setKnobType (11);
    other.attachToParameter (meterDryWet);
    auto& group = dynamic_cast<ZARSliderLayerGroup&> (*other.getKnob().getLayerGroup());
    auto& otherMeter = dynamic_cast<ZARSliderMeterTrack&> (group.getTrack()).meter;
    otherMeter.setShowingCheck ([]
                                { return true; });
    otherMeter.onVBlankFrame();
    EXPECT_EQ (otherMeter.levelSource.leftValueNames, juce::StringArray ("OUTPUT_AMP_LEFT"));
    // The same rule for the 0 to 1 range of this parameter: 0 - 1 gives -1.
    EXPECT_FLOAT_EQ (otherMeter.levelSource.floorDb, -1.0f);
    EXPECT_FALSE (otherMeter.isHorizontal);
}

TEST_F (SliderMeterTest, RisesWithTheOutputAndRestsAtTheFloorWhileHidden)
{
    container.attachToParameter (meterInputGain);
    setOutput (0.5f, 0.25f);
    // The level approaches its target over several frames, so a number of them is run before it is
    // compared with about -6 dB.
    for (int i = 0; i < 20; ++i)
        meter().onVBlankFrame();
    auto& source = meter().levelSource;
    EXPECT_NEAR (source.leftLevelDb, juce::Decibels::gainToDecibels (0.5f), 0.5f);
    // The right side got half the gain of the left, so swapped channels would show up here.
    EXPECT_GT (source.leftLevelDb, source.rightLevelDb);

    showing = false;
    // A single hidden frame is enough to drop levels and peaks to the floor; there is no slow
    // fall.
    meter().onVBlankFrame();
    EXPECT_FLOAT_EQ (source.leftLevelDb, -72.0f);
    EXPECT_FLOAT_EQ (source.rightPeakDb, -72.0f);
    EXPECT_TRUE (isBlank (paintMeter()));

    // Shown again, it climbs from the floor.
    showing = true;
    meter().onVBlankFrame();
    // One frame after showing again, the level must still be more than 1 dB short of its target,
    // which it would not be if it had gone on being tracked while hidden.
    EXPECT_LT (source.leftLevelDb, juce::Decibels::gainToDecibels (0.5f) - 1.0f);
}

TEST_F (SliderMeterTest, PeakBarsOnlyWhileAPeakExceedsItsLevel)
{
    container.attachToParameter (meterInputGain);
    meter().onVBlankFrame();
    auto& source = meter().levelSource;
    // Horizontal bars (2, 9, 152, 5) and (2, 16, 152, 5) over -72 .. 0 dB.
    source.leftLevelDb = -36.0f;                       // to x = 78
    // The scale of 72 dB is spread over 152 pixels from x = 2: -18 dB is three quarters up, 2 +
    // 114 = 116, and -36 dB is half, 2 + 76 = 78.
    source.leftPeakDb = -18.0f;                        // to x = 116
    source.rightLevelDb = source.rightPeakDb = -54.0f; // to x = 40

    auto image = paintMeter();
    expectColourNear (image.getPixelAt (50, 11), juce::Colour (0xff8d7aff), "left level");
    // Column 100 lies between the level at 78 and the peak at 116, so only the fainter peak bar
    // covers it.
    expectColourNear (image.getPixelAt (100, 11), juce::Colour (0xff8d7aff).withAlpha ((juce::uint8) 0x99), "left peak");
    EXPECT_EQ (image.getPixelAt (120, 11).getAlpha(), 0);
    expectColourNear (image.getPixelAt (30, 18), juce::Colour (0xff8d7aff), "right level");
    // Right level and peak are equal and end at 40, so no peak bar may follow.
    EXPECT_EQ (image.getPixelAt (50, 18).getAlpha(), 0);

    // With the peak down at the level, the pixel that was faint before must be empty.
    source.leftPeakDb = source.leftLevelDb;
    EXPECT_EQ (paintMeter().getPixelAt (100, 11).getAlpha(), 0);
}

TEST_F (SliderMeterTest, ClipMarkerAlphaIsRounded)
{
    container.attachToParameter (meterInputGain);
    meter().onVBlankFrame();
    auto& source = meter().levelSource;
    // These values tell rounding from truncation: 0.5 * 255 = 127.5 becomes 128 and 0.3 * 255 =
    // 76.5 becomes 77. An alpha of 2 is held at 255.
    for (const auto& [alpha, expected] : { std::pair (0.5f, 128), std::pair (1.0f, 255), std::pair (2.0f, 255), std::pair (0.3f, 77) })
    {
        source.leftClipAlpha = alpha;
        // The left bar ends at x = 154, so the marker covers columns 152 and 153. No level reaches
        // this far, so the alpha is the marker's own.
        const auto marker = paintMeter().getPixelAt (153, 11); // the last 2 pixels of the left bar
        EXPECT_EQ (marker.getAlpha(), expected) << alpha;
        expectColourNear (marker.withAlpha ((juce::uint8) 255), juce::Colour (0xffff4647), "marker", 4);
    }
    source.leftClipAlpha = 0.0f;
    EXPECT_EQ (paintMeter().getPixelAt (153, 11).getAlpha(), 0);
}

TEST_F (SliderMeterTest, ScaleWithoutExtentDrawsNothing)
{
    container.attachToParameter (meterInputGain);
    meter().onVBlankFrame();
    auto& source = meter().levelSource;
    source.leftLevelDb = source.rightLevelDb = -10.0f;
    source.leftPeakDb = source.rightPeakDb = -5.0f;

    // What a range whose start is not below its end leaves: floor and ceiling both 0.
    source.floorDb = source.ceilingDb = 0.0f;
    EXPECT_TRUE (meter().barFor (-10.0f, meter().leftBar).isEmpty());
    EXPECT_TRUE (isBlank (paintMeter()));

    source.floorDb = -72.0f;
    // NaN fails every ordered comparison and so can slip past a range check. It must give an empty
    // bar and leave the other channel alone.
    source.leftLevelDb = std::numeric_limits<float>::quiet_NaN();
    source.leftPeakDb = source.rightPeakDb = -72.0f;
    EXPECT_TRUE (meter().barFor (source.leftLevelDb, meter().leftBar).isEmpty());
    const auto image = paintMeter();
    EXPECT_EQ (image.getPixelAt (50, 11).getAlpha(), 0);
    // The right level is still -10 dB, which reaches to about x = 133, well past this column.
    expectColourNear (image.getPixelAt (100, 18), juce::Colour (0xff8d7aff), "the other side still shows");
}
} // namespace
