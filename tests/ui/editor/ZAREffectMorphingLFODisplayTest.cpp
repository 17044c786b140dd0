#include "engine/ZARDisplayFifo.h"
#include "support/ZARStubProcessor.h"
#include "ui/editor/LiveDisplayRig.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZAREffectMorphingLFODisplay.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
constexpr int lfoDisplayWidth = 159;
constexpr int lfoDisplayHeight = 57;
constexpr int middleColumn = 80;

// A frame drains the FIFOs; the paint then draws what it drained.
juce::Image paintLfoFrame (ZAREffectMorphingLFODisplay& display)
{
    display.onVBlankFrame();
    return paintToImage (display);
}

class ZAREffectMorphingLFODisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display.setNodeId (3);
        display.setSize (lfoDisplayWidth, lfoDisplayHeight);
        // The tone's own values scroll through once; the tests then push values of their own.
        paintLfoFrame (display);
        display.setSize (lfoDisplayWidth + 1, lfoDisplayHeight);
        display.setSize (lfoDisplayWidth, lfoDisplayHeight);
    }

    ZARDisplayFifo& fifo (int index) { return *rig.node->getDisplayFifo (index); }

    void push (float a, float b, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            fifo (0).push (a);
            fifo (1).push (b);
        }
    }

    // The first row from the top that holds any paint in a column: where the trace lies.
    static int topOfTrace (const juce::Image& image, int column)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (column, y).getAlpha() > 0)
                return y;
        return -1;
    }

    // The mapping: 1 lies 5 pixels below the plot's top (y 1), 0 five above its bottom (y 56).
    static float yOf (float value) { return 1.0f + 5.0f + 45.0f * (1.0f - value); }

    LiveDisplayRig rig;
    ZAREffectMorphingLFODisplay display { rig.services };
};

TEST_F (ZAREffectMorphingLFODisplayTest, TracesAreFlatOnTheMiddleLineAfterAResize)
{
    const auto image = paintLfoFrame (display);
    for (int column : { 20, middleColumn, 140 })
    {
        SCOPED_TRACE (column);
        // The rest line lies at height / 2 = 28.5: row 28 is the first it covers.
        EXPECT_EQ (topOfTrace (image, column), 28);
        // A translucent fill below the line, nothing above it.
        const auto below = image.getPixelAt (column, 45).getAlpha();
        EXPECT_GT (below, 0);
        EXPECT_LT (below, 255);
    }
}

TEST_F (ZAREffectMorphingLFODisplayTest, ValuesAtBothEndsLandWhereTheMappingSays)
{
    push (1.0f, 0.0f, lfoDisplayWidth);
    auto image = paintLfoFrame (display);
    // Trace A at y 6, trace B at y 51; a one-pixel line first touches the row above its centre.
    EXPECT_NEAR (topOfTrace (image, middleColumn), yOf (1.0f) - 0.5f, 0.5f);
    // Trace B's line, pink over A's cyan fill.
    const auto b = image.getPixelAt (middleColumn, (int) yOf (0.0f));
    EXPECT_GT (b.getRed(), 0xa0);

    push (0.0f, 0.0f, lfoDisplayWidth);
    image = paintLfoFrame (display);
    EXPECT_NEAR (topOfTrace (image, middleColumn), yOf (0.0f) - 0.5f, 0.5f);
}

TEST_F (ZAREffectMorphingLFODisplayTest, NValuesScrollTheHistoryByNColumns)
{
    // 0.8 maps to y 15, clear of the rounded corners.
    push (0.8f, 0.8f, 3);
    auto image = paintLfoFrame (display);
    // Each drawn point is the mean of a column and its left neighbour, and the mitred joint at the foot
    // of the step reaches a column further left: columns two away from the step are clear of it.
    EXPECT_EQ (topOfTrace (image, 157), 14);
    EXPECT_EQ (topOfTrace (image, 152), 28);

    push (0.8f, 0.8f, 3);
    image = paintLfoFrame (display);
    EXPECT_EQ (topOfTrace (image, 154), 14);
    EXPECT_EQ (topOfTrace (image, 149), 28);

    // No values: the history is redrawn unchanged.
    const auto again = paintLfoFrame (display);
    EXPECT_EQ (topOfTrace (again, 154), 14);
    EXPECT_EQ (topOfTrace (again, 149), 28);
}

TEST_F (ZAREffectMorphingLFODisplayTest, EqualFifoContentsPutTraceBExactlyOverTraceA)
{
    // y = 15.5: the line covers row 15 whole.
    const auto value = 1.0f - 9.5f / 45.0f;
    push (value, value, lfoDisplayWidth);
    const auto image = paintLfoFrame (display);

    const auto line = image.getPixelAt (middleColumn, 15);
    // Trace B's pink (0xe69eff) lies over trace A's cyan (0x0dcbe0): no cyan shows.
    EXPECT_GT (line.getRed(), 0xb0);
    EXPECT_LT (line.getGreen(), 0xc0);

    // Both FIFOs were drained in lockstep.
    EXPECT_EQ (fifo (0).getNumReady(), 0);
    EXPECT_EQ (fifo (1).getNumReady(), 0);
}

TEST_F (ZAREffectMorphingLFODisplayTest, MoreValuesThanColumnsKeepTheNewest)
{
    push (0.0f, 0.0f, 3 * lfoDisplayWidth);
    push (0.8f, 0.8f, lfoDisplayWidth);
    const auto image = paintLfoFrame (display);
    EXPECT_EQ (topOfTrace (image, middleColumn), 14);
    EXPECT_EQ (fifo (0).getNumReady(), 0);
}

TEST_F (ZAREffectMorphingLFODisplayTest, NeitherWidthZeroNorAMissingNodeCrashesOrDrains)
{
    push (1.0f, 1.0f, 5);

    ZAREffectMorphingLFODisplay neverLaidOut { rig.services };
    neverLaidOut.setNodeId (3);
    paintLfoFrame (neverLaidOut);
    EXPECT_EQ (fifo (0).getNumReady(), 5);

    ZAREffectMorphingLFODisplay zeroWidth { rig.services };
    zeroWidth.setNodeId (3);
    zeroWidth.setSize (0, lfoDisplayHeight);
    paintLfoFrame (zeroWidth);
    EXPECT_EQ (fifo (0).getNumReady(), 5);

    ZAREffectMorphingLFODisplay noNode { rig.services };
    noNode.setNodeId (42);
    noNode.setSize (lfoDisplayWidth, lfoDisplayHeight);
    const auto image = paintLfoFrame (noNode);
    EXPECT_EQ (topOfTrace (image, middleColumn), 28);
    EXPECT_EQ (fifo (0).getNumReady(), 5);

    ZARStubProcessor noGraph;
    ZAREffectMorphingLFODisplay noServices { &noGraph };
    noServices.setNodeId (3);
    noServices.setSize (lfoDisplayWidth, lfoDisplayHeight);
    paintLfoFrame (noServices);
    EXPECT_EQ (fifo (0).getNumReady(), 5);

    // Once laid out, the waiting values arrive.
    neverLaidOut.setSize (lfoDisplayWidth, lfoDisplayHeight);
    paintLfoFrame (neverLaidOut);
    EXPECT_EQ (fifo (0).getNumReady(), 0);
}
TEST_F (ZAREffectMorphingLFODisplayTest, RepaintsOnlyOnFramesThatChangeThePicture)
{
    auto* counter = new RepaintCounter();
    display.setCachedComponentImage (counter);
    display.setVisible (true);
    counter->count = 0;

    const std::vector<std::tuple<const char*, float, float, int, int>> frames {
        // what arrives, value A, value B, how many, repaints expected
        { "nothing: the host stopped", 0.5f, 0.5f, 0, 0 },
        { "the middle line on a flat history: zero depth", 0.5f, 0.5f, 4, 0 },
        { "a step in trace A", 0.8f, 0.5f, 1, 1 },
        { "the step scrolls on, though the value repeats", 0.8f, 0.5f, 1, 1 },
        { "a step in trace B only", 0.8f, 0.2f, 1, 1 },
        { "nothing", 0.8f, 0.2f, 0, 0 },
        { "a whole width of one value", 0.3f, 0.3f, lfoDisplayWidth, 1 },
        { "the same value again: the picture is unchanged", 0.3f, 0.3f, 7, 0 },
    };
    for (const auto& [name, a, b, count, repaints] : frames)
    {
        SCOPED_TRACE (name);
        const auto before = counter->count;
        push (a, b, count);
        display.onVBlankFrame();
        EXPECT_EQ (counter->count, before + repaints);
        EXPECT_EQ (fifo (0).getNumReady(), 0);
    }
}

// A paint asked for between frames (a neighbour's repaint over part of the scope) neither drains nor
// scrolls: it draws the picture of the last frame.
TEST_F (ZAREffectMorphingLFODisplayTest, APaintBetweenFramesNeitherDrainsNorScrolls)
{
    push (0.8f, 0.8f, 3);
    const auto framed = paintLfoFrame (display);
    push (0.8f, 0.8f, 3);
    const auto between = paintToImage (display);
    EXPECT_EQ (fifo (0).getNumReady(), 3);
    EXPECT_EQ (topOfTrace (between, 152), topOfTrace (framed, 152));
    EXPECT_EQ (topOfTrace (between, 152), 28);
}
} // namespace
