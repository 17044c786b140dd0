/*
 * Paints the lines layer of a slider and measures which pixels along a row or column are covered,
 * for the value fill and for the modulation bars beside it. The fixture wraps the real parameter
 * manager so that a test can choose the modulated value, attaches one parameter at 0.5 and selects
 * the tiny slider. A test then sets up a connection with modulate, paints, and compares the
 * measured span with proportions of the strip length. The knob type has to be set before the slot.
 */
#include "ui/controls/layers/ZARSliderModulationLines.h"

#include "ui/controls/layers/KnobLayerTestServices.h"
#include "ui/controls/layers/ZARSliderLayerGroup.h"
#include "ui/kit/KitTestImages.h"

#include <gtest/gtest.h>

namespace
{
constexpr int linesDryWet = 2;
using Kind = ZARModulationPropertyKind;

// The real parameters, with a modulated value the test chooses.
struct ModulatedParameters : ZARParameterManagerInterface
{
    explicit ModulatedParameters (ZARParameterManagerInterface& r)
        : real (r) {}
    ZARParameter* getParameter (int index) override { return real.getParameter (index); }
    float getModulatedValue (int) override { return modulated; }
    float getModulatedPlainValue (int index) override { return real.getModulatedPlainValue (index); }
    ZARParameter* getParameterById (const juce::String& id) override { return real.getParameterById (id); }
    juce::ValueTree getState() override { return real.getState(); }
    juce::ValueTree getNodeState (int nodeId) override { return real.getNodeState (nodeId); }
    void setState (const juce::ValueTree& tree, bool ignoreLocks) override { real.setState (tree, ignoreLocks); }
    void setNodeState (const juce::ValueTree& tree, int nodeId) override { real.setNodeState (tree, nodeId); }
    juce::ValueTree& getNodeStateTree (int nodeId) override { return real.getNodeStateTree (nodeId); }

    ZARParameterManagerInterface& real;
    float modulated = 0.0f;
};

class SliderModulationLinesTest : public ::testing::Test
{
protected:
    SliderModulationLinesTest()
    {
        // Put in place before the container attaches to the parameter. The wrapper took its
        // reference to the real manager earlier, when the members were built.
        services.parameterManager = &parameters;
        services.parameter (linesDryWet).setValue (0.5f);
        container.attachToParameter (linesDryWet);
        container.setKnobType (12);
    }

    // The lines of the present knob type; setting a type rebinds the shown slot, so tests set it first.
    juce::Image paintLines()
    {
        auto& lines = dynamic_cast<ZARSliderLayerGroup&> (*container.getKnob().getLayerGroup()).getLines();
        auto image = makeCanvas (lines.getWidth(), lines.getHeight());
        juce::Graphics g (image);
        lines.paint (g);
        return image;
    }

    // The span of x (or y) along one line of pixels that the bar colour covers.
    static juce::Range<int> covered (const juce::Image& image, int across, bool vertical)
    {
        int first = -1, last = -1;
        const auto length = vertical ? image.getHeight() : image.getWidth();
        for (int i = 0; i < length; ++i)
            if ((vertical ? image.getPixelAt (across, i) : image.getPixelAt (i, across)).getAlpha() > 128)
            {
                if (first < 0)
                    first = i;
                last = i;
            }
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    // Writes all three properties on each call, so the defaults also clear a polarity or bypass
    // left by an earlier call for the same slot. The slot is shown last, when the connection is
    // complete.
    void modulate (int slot, float amount, bool bipolar = false, bool bypassed = false)
    {
        services.connect (linesDryWet, slot);
        services.setModulationProperty (linesDryWet, slot, Kind::amount, amount);
        services.setModulationProperty (linesDryWet, slot, Kind::biPolar, bipolar);
        services.setModulationProperty (linesDryWet, slot, Kind::bypass, bypassed);
        container.setModulatorSlot (slot);
    }

    KnobLayerTestServices services;
    // Must stay between the services and the container. It is bound to the manager the services
    // hold at this point; bound after the constructor body has swapped the pointer, it would refer
    // to itself and forward without end.
    ModulatedParameters parameters { *services.parameterManager };
    ZARKnobContainer container { &services };
};

// Tiny slider: strip (0, 5, 93, 5), bars 3 high above it (y 0..3), fill in 0xffa6aec0.
TEST_F (SliderModulationLinesTest, FillFollowsTheStoredValueNotTheModulatedOne)
{
    // Far from the stored 0.5, so a fill that followed it would end near x = 84 instead of 46.
    parameters.modulated = 0.9f;
    auto image = paintLines();
    expectColourNear (image.getPixelAt (20, 7), juce::Colour (0xffa6aec0), "fill");
    const auto fill = covered (image, 7, false);
    EXPECT_EQ (fill.getStart(), 0);
    EXPECT_NEAR (fill.getEnd(), 46, 1); // 0.5 of 93
    // No connection: nothing of the modulation, even with a slot shown.
    container.setModulatorSlot (0);
    // Row 1 lies in the band of the bars, above the fill that starts at y = 5.
    EXPECT_TRUE (covered (paintLines(), 1, false).isEmpty());

    // A value of zero must leave no rounded stub of the fill behind.
    services.parameter (linesDryWet).setValue (0.0f);
    EXPECT_TRUE (covered (paintLines(), 7, false).isEmpty());
}

TEST_F (SliderModulationLinesTest, BarsSpanWhatTheAmountGives)
{
    // The spans are proportions of the 93 pixels: 0.25 is 23.25, 0.5 is 46.5 and 0.75 is 69.75,
    // compared to within one pixel. The empty span of the bypassed case reads as 0 to 0, which is
    // also what covered returns when it finds nothing.
    struct Case
    {
        const char* name;
        float amount;
        bool bipolar, bypassed;
        juce::Range<int> span; // pixels along the band
    };
    const Case cases[] = {
        { "unipolar down", -0.25f, false, false, { 23, 47 } }, // 0.25 .. 0.5 of 93
        { "unipolar up", 0.25f, false, false, { 46, 70 } },    // 0.5 .. 0.75
        { "bipolar", 0.25f, true, false, { 23, 70 } },         // doubled, centred: 0.25 .. 0.75
        { "bypassed", 0.25f, false, true, {} },
    };
    for (const auto& c : cases)
    {
        modulate (0, c.amount, c.bipolar, c.bypassed);
        const auto image = paintLines();
        const auto span = covered (image, 1, false);
        EXPECT_NEAR (span.getStart(), c.span.getStart(), 1) << c.name;
        EXPECT_NEAR (span.getEnd(), c.span.getEnd(), 1) << c.name;
        // Nothing of the modulation spills onto the fill below.
        expectColourNear (image.getPixelAt (20, 7), juce::Colour (0xffa6aec0), c.name);
    }
}

TEST_F (SliderModulationLinesTest, ColoursByFocus)
{
    auto& highlight = services.modulation().getHighlightState();
    modulate (1, 0.25f);
    // Column 55 is inside the bar, which runs from about 46 to 70.
    expectColourNear (paintLines().getPixelAt (55, 1), juce::Colour (0xff8d7aff), "nothing focused: normal");
    highlight.setSelectedModulator (1);
    expectColourNear (paintLines().getPixelAt (55, 1), juce::Colour (0xfffbcb15), "focused: highlighted");
    // Modulator 1 stays focused, so this shows that focus alone does not bring up a bar for a
    // bypassed connection with no amount.
    services.setModulationProperty (linesDryWet, 1, Kind::bypass, true);
    services.setModulationProperty (linesDryWet, 1, Kind::amount, 0.0f);
    EXPECT_TRUE (covered (paintLines(), 1, false).isEmpty());
}

TEST_F (SliderModulationLinesTest, DepthModulationShowsItsRangeInTheDarkColour)
{
    services.connect (linesDryWet, 0, true);
    services.setModulationProperty (linesDryWet, 0, Kind::amount, 0.2f);
    services.setModulationProperty (linesDryWet, 0, Kind::depthRange, 0.1f);
    container.setModulatorSlot (0);
    const auto image = paintLines();
    // Range from the value (0.5) over amount and depth (to 0.8); no focus counts as focused here.
    const auto span = covered (image, 1, false);
    EXPECT_NEAR (span.getStart(), 46, 1);
    // 0.5 + 0.2 + 0.1 = 0.8, and 0.8 of 93 is 74.4.
    EXPECT_NEAR (span.getEnd(), 75, 1);
    expectColourNear (image.getPixelAt (55, 1), juce::Colour (0xffa78500), "depth range");
}

TEST_F (SliderModulationLinesTest, VerticalBarsSitRightOfTheStrip)
{
    // Vertical small slider: strip (15, 0, 4, 70), bars 2 wide at x 21..23, minimum at the bottom.
    services.parameter (linesDryWet).setValue (0.0f);
    // The type goes before modulate, because a change of type rebinds the shown slot.
    container.setKnobType (7);
    modulate (0, 0.5f);
    const auto image = paintLines();
    const auto span = covered (image, 22, true);
    // The bar grows upwards from the bottom at y = 70: an amount of 0.5 takes 35 of the 70 pixels,
    // so it starts at 35.
    EXPECT_NEAR (span.getStart(), 35, 1);
    EXPECT_NEAR (span.getEnd(), 70, 1);
    EXPECT_TRUE (covered (image, 17, true).isEmpty()); // value 0: no fill in the strip
}

TEST_F (SliderModulationLinesTest, UnboundOrOutsideAContainerDrawsLittle)
{
    // A second container without a parameter. The paint has to cope with the missing binding and
    // leave the strip without a fill.
    ZARKnobContainer unbound { &services };
    unbound.setKnobType (12);
    auto& lines = dynamic_cast<ZARSliderLayerGroup&> (*unbound.getKnob().getLayerGroup()).getLines();
    auto image = makeCanvas (lines.getWidth(), lines.getHeight());
    juce::Graphics g (image);
    lines.paint (g);
    EXPECT_TRUE (covered (image, 7, false).isEmpty());
}
} // namespace
