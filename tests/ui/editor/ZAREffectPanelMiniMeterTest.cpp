/*
 * Feeds known peak values to an input and an output meter, steps them frame by frame and checks
 * both the levels they hold and the pixels they paint. A test stores peaks in the rig's node,
 * calls frames() so that the meters read and smooth them, then samples colours at points found
 * from the meters' own shapes. Time is counted in frames and no real clock is involved. The
 * showing flag in the fixture decides whether the meters believe they are on screen.
 */
#include "constants/ZARConstants.h"
#include "ui/editor/LiveDisplayRig.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZAREffectPanelMiniMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
// The size the effect panel gives its meters. Row numbers in the tests depend on it: 60 dB over 20
// rows makes one row worth 3 dB.
constexpr int meterWidth = 29;
constexpr int meterHeight = 20;

const juce::Colour trackColour { 0xff6f788a };
const juce::Colour levelColour { 0xff8d7aff };
const juce::Colour clipColour { 0xffff4647 };

class ZAREffectPanelMiniMeterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto* meter : { &input, &output })
        {
            meter->setSize (meterWidth, meterHeight);
            meter->setVisible (true);
            // The check reads the fixture's flag at each call, so a test can hide and show both
            // meters by changing one variable.
            meter->setShowingCheck ([this]
                                    { return showing; });
        }
        input.setSource (3, 0);
        output.setSource (3, 1);
    }

    // All four channels get the same value, so left and right, and input and output, can be
    // compared directly.
    void setPeaks (float value)
    {
        for (const auto& name : { ZARMeterNames::inputAmpLeft, ZARMeterNames::inputAmpRight, ZARMeterNames::outputAmpLeft, ZARMeterNames::outputAmpRight })
            rig.node->getMeterValue (name)->store (value);
    }

    // Both meters advance together and have therefore seen the same number of frames whenever they
    // are compared.
    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            input.onVBlankFrame();
            output.onVBlankFrame();
        }
    }

    // Rounds up so that at least the given time passes: an interval of 0.1 s would turn 0.25 s
    // into 3 frames.
    int framesFor (double seconds) { return (int) std::ceil (seconds / rig.frameIntervalSeconds()); }

    // A pixel of the row that the shape covers whole, found from the shape itself.
    static std::optional<juce::Point<int>> pixelInside (const juce::Path& shape, int row)
    {
        // The bars slant, so the columns they cover change from row to row. Testing four points
        // just inside the pixel's corners skips pixels that the edge only partly covers, whose
        // blended colour would match neither the track nor the level.
        for (int x = 0; x < meterWidth; ++x)
        {
            const auto inside = [&] (float px, float py)
            { return shape.contains (px, py); };
            if (inside ((float) x + 0.1f, (float) row + 0.1f) && inside ((float) x + 0.9f, (float) row + 0.1f)
                && inside ((float) x + 0.1f, (float) row + 0.9f) && inside ((float) x + 0.9f, (float) row + 0.9f))
                return juce::Point<int> { x, row };
        }
        return std::nullopt;
    }

    juce::Colour colourAt (ZAREffectPanelMiniMeter& meter, bool left, int row)
    {
        // Paints the meter afresh for each sample. A row without a wholly covered pixel is
        // reported as a failure and gives a transparent colour, so the empty optional is not
        // dereferenced.
        const auto pixel = pixelInside (left ? meter.getLeftShape() : meter.getRightShape(), row);
        EXPECT_TRUE (pixel.has_value()) << row;
        return pixel ? paintToImage (meter).getPixelAt (pixel->x, pixel->y) : juce::Colour();
    }

    // Declared ahead of the meters, which are built from its services.
    LiveDisplayRig rig;
    bool showing = true;
    ZAREffectPanelMiniMeter input { rig.services };
    ZAREffectPanelMiniMeter output { rig.services };
};

TEST_F (ZAREffectPanelMiniMeterTest, SilenceShowsOnlyTheTrack)
{
    setPeaks (0.0f);
    frames (framesFor (1.0));
    for (int row : { 2, 10, 17 })
    {
        EXPECT_TRUE (coloursClose (colourAt (input, true, row), trackColour)) << row;
        EXPECT_TRUE (coloursClose (colourAt (output, false, row), trackColour)) << row;
    }
}

TEST_F (ZAREffectPanelMiniMeterTest, ASteadyHalfScalePeakSettlesAtNinetyPercent)
{
    setPeaks (0.5f);
    frames (framesFor (2.0));
    // -6.02 dB on -60..0: y = round (20 - 20 * 0.8997) = 2, so rows 2 … 19 are filled.
    EXPECT_NEAR (input.getLevelSource().leftLevelDb, 20.0f * std::log10 (0.5f), 0.01f);
    // Rows 1 and 3 lie on either side of the fill's edge at row 2, leaving that row itself out of
    // the check.
    EXPECT_TRUE (coloursClose (colourAt (input, true, 1), trackColour));
    EXPECT_TRUE (coloursClose (colourAt (input, true, 3), levelColour));
    EXPECT_TRUE (coloursClose (colourAt (input, false, 3), levelColour));
    EXPECT_TRUE (coloursClose (colourAt (output, true, 17), levelColour));
}

TEST_F (ZAREffectPanelMiniMeterTest, AFullScalePeakTurnsRedAndFadesBackWithinASecond)
{
    setPeaks (1.0f);
    // A single frame is enough: red has no rise time and shows near the top and near the bottom at
    // once.
    frames (1);
    EXPECT_TRUE (coloursClose (colourAt (input, true, 1), clipColour));
    EXPECT_TRUE (coloursClose (colourAt (input, true, 18), clipColour));

    // Still pure red while the clip indicator is above sqrt 0.5, about 0.29 s.
    setPeaks (0.5f);
    // The clipping frame above already counts as one, so framesFor (0.25) frames have passed after
    // this. The next step brings the total to framesFor (0.5).
    frames (framesFor (0.25) - 1);
    EXPECT_TRUE (coloursClose (colourAt (input, true, 10), clipColour));

    // Halfway through the fade: 2 * 0.5^2 of the way to red.
    const auto clip = input.getLevelSource().leftClipAlpha;
    frames (framesFor (0.5) - framesFor (0.25));
    const auto halfway = input.getLevelSource().leftClipAlpha;
    EXPECT_LT (halfway, clip);
    // The share of red is twice the square of the clip value: 0.6 would give 0.72, and anything
    // from about 0.707 upwards gives the full colour.
    EXPECT_TRUE (coloursClose (colourAt (input, true, 10), levelColour.interpolatedWith (clipColour, 2.0f * halfway * halfway)));

    frames (framesFor (0.6));
    EXPECT_NEAR (input.getLevelSource().leftClipAlpha, 0.0f, 1.0e-4f);
    EXPECT_TRUE (coloursClose (colourAt (input, true, 10), levelColour));
}

TEST_F (ZAREffectPanelMiniMeterTest, InputAndOutputShapesMirrorEachOther)
{
    setPeaks (0.25f);
    frames (framesFor (2.0));
    const auto in = paintToImage (input);
    const auto out = paintToImage (output);
    // Column x of one meter is compared with column 28 - x of the other. The tolerance of 3 leaves
    // room for small differences in how the slanted edges are blended.
    for (int y = 0; y < meterHeight; ++y)
        for (int x = 0; x < meterWidth; ++x)
            ASSERT_TRUE (coloursClose (in.getPixelAt (x, y), out.getPixelAt (meterWidth - 1 - x, y), 3)) << x << "," << y;

    // The input pair leans right: its left bar starts at the bottom-left corner and ends top-right.
    EXPECT_TRUE (input.getLeftShape().contains (1.5f, 19.0f));
    EXPECT_TRUE (input.getLeftShape().contains ((float) meterWidth - 6.5f, 1.0f));
    EXPECT_TRUE (output.getRightShape().contains ((float) meterWidth - 1.5f, 19.0f));

    // Turning the input meter into an output meter lays its shapes out as the mirror image.
    input.setSource (3, 1);
    EXPECT_EQ (input.getLeftShape().getBounds(), output.getLeftShape().getBounds());
    EXPECT_TRUE (input.getLeftShape().contains (2.5f, 1.0f));
}

TEST_F (ZAREffectPanelMiniMeterTest, RepaintsOnlyWhenALevelMoved)
{
    auto* counter = new RepaintCounter();
    // The component takes ownership of the counter, so the raw pointer stays usable as long as the
    // meter keeps it and must not be deleted here.
    input.setCachedComponentImage (counter);
    setPeaks (0.0f);
    frames (framesFor (2.0));

    const auto settled = counter->count;
    frames (10);
    EXPECT_EQ (counter->count, settled);

    setPeaks (0.5f);
    frames (1);
    // Both bars of the meter move in this frame, yet one repaint has to cover them.
    EXPECT_EQ (counter->count, settled + 1);
}

// A steady signal keeps the ballistics creeping toward their target for many frames; the bars change only
// when a whole row fills or empties, and only those frames repaint.
TEST_F (ZAREffectPanelMiniMeterTest, LevelMovesSmallerThanARowDoNotRepaint)
{
    auto* counter = new RepaintCounter();
    input.setCachedComponentImage (counter);
    setPeaks (0.5f);
    frames (framesFor (0.2));

    int levelMoves = 0;
    const auto before = counter->count;
    for (int frame = 0; frame < 20; ++frame)
    {
        const auto level = input.getLevelSource().leftLevelDb;
        frames (1);
        // An exact float comparison on purpose: even the smallest creep has to count, or the test
        // would not show that levels moved without a repaint.
        levelMoves += input.getLevelSource().leftLevelDb != level ? 1 : 0;
    }
    EXPECT_GT (levelMoves, 0) << "the level still creeps";
    EXPECT_EQ (counter->count, before) << "a 20-row bar within a row of its target";

    // A drop of a few decibels empties rows: one repaint.
    setPeaks (0.2f);
    frames (1);
    EXPECT_EQ (counter->count, before + 1);
}

TEST_F (ZAREffectPanelMiniMeterTest, AHiddenMeterResetsAndComesBackEmpty)
{
    setPeaks (0.5f);
    frames (framesFor (1.0));
    // Makes sure there is a level to lose, since a meter still at the floor would pass the reset
    // checks below.
    ASSERT_GT (input.getLevelSource().leftLevelDb, -10.0f);

    showing = false;
    frames (1);
    // Compared exactly because one hidden frame puts the level on the floor outright instead of
    // letting it decay there.
    EXPECT_EQ (input.getLevelSource().leftLevelDb, -60.0f);
    EXPECT_EQ (input.getLevelSource().rightLevelDb, -60.0f);
    EXPECT_EQ (input.getLevelSource().leftClipAlpha, 0.0f);
    EXPECT_TRUE (coloursClose (colourAt (input, true, 17), trackColour));

    // Shown again it rises from -60 dB: smoothed 0.25, target -12 dB, halfway there.
    showing = true;
    frames (1);
    // Two halvings happen in this one frame. The peak is smoothed from 0 to 0.25 on its way to
    // 0.5, which is -12.04 dB, and the level then goes halfway from -60 to that, giving about
    // -36.02 dB.
    EXPECT_NEAR (input.getLevelSource().leftLevelDb, (-60.0f + 20.0f * std::log10 (0.25f)) / 2.0f, 0.01f);
}

TEST_F (ZAREffectPanelMiniMeterTest, AnUnboundMeterPaintsTheEmptyTrack)
{
    ZAREffectPanelMiniMeter unbound { rig.services };
    unbound.setSize (meterWidth, meterHeight);
    unbound.setShowingCheck ([]
                             { return true; });
    // A loud peak in the node makes the floor level meaningful: a meter that had found this node
    // would have risen. Both meters here claim to be showing, so the reset for hidden meters does
    // not explain the result.
    setPeaks (0.9f);
    unbound.onVBlankFrame();
    EXPECT_EQ (unbound.getLevelSource().leftLevelDb, -60.0f);

    ZAREffectPanelMiniMeter missingNode { rig.services };
    missingNode.setSize (meterWidth, meterHeight);
    missingNode.setSource (42, 0);
    missingNode.setShowingCheck ([]
                                 { return true; });
    missingNode.onVBlankFrame();
    EXPECT_EQ (missingNode.getLevelSource().leftLevelDb, -60.0f);
}
} // namespace
