#include "constants/ZARConstants.h"
#include "support/AllocationCounter.h"
#include "ui/editor/LiveDisplayRig.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZARVeloxenDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{
using Slot = ZARVeloxenNode::Slot;

constexpr int displayWidth = 457;
constexpr int displayHeight = 140;
constexpr int upperRow = 35;  // inside the left-channel bars (7..63)
constexpr int lowerRow = 105; // inside the right-channel bars (77..133)

// Where the note axis puts a frequency.
float axisX (float frequency)
{
    const auto note = 12.0f * std::log2 (frequency / 440.0f) + 69.0f;
    return 7.0f + (note + 0.5f) * (float) (displayWidth - 14) / 128.0f;
}

// A frame's picture: the sources read as a frame reads them, then painted.
juce::Image paintFrame (ZARVeloxenDisplay& display)
{
    display.refreshPicture();
    return paintToImage (display);
}

// The pixel column a two-pixel bar centred on x covers whole.
int barColumn (float x)
{
    return (int) std::floor (x);
}

class ZARVeloxenDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display.setSize (displayWidth, displayHeight);
        attach();
        for (auto slot : { Slot::feedbackSlot, Slot::widthSlot, Slot::voiceSpreadSlot, Slot::dampingSlot })
            rig.parameter (slot)->setPlainValue (0.0f);
    }

    void attach()
    {
        display.setSource (rig.node, rig.parameter (Slot::feedbackSlot), rig.parameter (Slot::widthSlot),
                           rig.parameter (Slot::voiceSpreadSlot), rig.parameter (Slot::dampingSlot));
    }

    // Voices at the given left and right frequencies, full level, sides by the engine's rule.
    void publish (std::initializer_list<std::pair<float, float>> voices, float depth = 0.0f)
    {
        ZARVoiceDisplayState state;
        const auto count = (int) voices.size();
        int i = 0;
        for (const auto& [left, right] : voices)
        {
            state.leftFrequency[(size_t) i] = left;
            state.rightFrequency[(size_t) i] = right;
            state.level[(size_t) i] = 1.0f;
            state.side[(size_t) i] = count % 2 == 1 && i == 0 ? 0 : ((i % 2 == 1) == (count % 2 == 0) ? 1 : -1);
            ++i;
        }
        state.count = (unsigned) count;
        state.depth = depth;
        rig.node->publishVoiceDisplayState (state);
    }

    void setPlain (int slot, float value) { rig.parameter (slot)->setPlainValue (value); }

    LiveDisplayRig rig;
    ZARVeloxenDisplay display { rig.services };
};

TEST_F (ZARVeloxenDisplayTest, BarsStandOnTheNoteAxisInBothHalves)
{
    publish ({ { 440.0f, 880.0f }, { 110.0f, 3520.0f }, { 1000.0f, 62.5f } });
    const auto image = paintFrame (display);

    for (const auto& [left, right] : { std::pair { 440.0f, 880.0f }, { 110.0f, 3520.0f }, { 1000.0f, 62.5f } })
    {
        SCOPED_TRACE (left);
        EXPECT_EQ (image.getPixelAt (barColumn (axisX (left)), upperRow).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (barColumn (axisX (right)), lowerRow).getAlpha(), 255);
        // Each half shows its own channel only.
        EXPECT_EQ (image.getPixelAt (barColumn (axisX (left)), lowerRow).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (barColumn (axisX (right)), upperRow).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (barColumn (axisX (left)) - 3, upperRow).getAlpha(), 0);
    }

    // A 440 Hz voice is note 69, where the keyboard's A sits.
    EXPECT_NEAR (axisX (440.0f), 7.0f + 69.5f * 443.0f / 128.0f, 1.0e-3f);
    // Bars span rows 7..63 and 77..133.
    const auto x = barColumn (axisX (440.0f));
    EXPECT_EQ (image.getPixelAt (x, 6).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (x, 8).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (x, 62).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (x, 64).getAlpha(), 0);
}

TEST_F (ZARVeloxenDisplayTest, TheEnginesOwnVoicesAreDrawnWhereTheirFrequenciesSay)
{
    setPlain (Slot::numVoicesSlot, 3.0f);
    rig.processTone (16);
    const auto state = rig.node->getVoiceDisplayState();
    ASSERT_EQ (state.count, 3u);

    const auto image = paintFrame (display);
    for (size_t i = 0; i < state.count; ++i)
    {
        EXPECT_GT (image.getPixelAt (barColumn (axisX (state.leftFrequency[i])), upperRow).getAlpha(), 0) << i;
        EXPECT_GT (image.getPixelAt (barColumn (axisX (state.rightFrequency[i])), lowerRow).getAlpha(), 0) << i;
    }
}

TEST_F (ZARVeloxenDisplayTest, WidthDecidesWhichHalvesShow)
{
    // Two voices: voice 0 on the left side (-1), voice 1 on the right (+1).
    const auto f0 = 300.0f, f1 = 2000.0f;
    struct Case
    {
        float width;
        bool voice0Upper, voice0Lower, voice1Upper, voice1Lower;
    };
    for (const auto& c : { Case { 0.0f, true, true, true, true }, Case { 1.0f, true, false, false, true }, Case { -1.0f, false, true, true, false } })
    {
        SCOPED_TRACE (c.width);
        setPlain (Slot::widthSlot, c.width);
        publish ({ { f0, f0 }, { f1, f1 } });
        const auto image = paintFrame (display);
        const auto shows = [&] (float f, int row)
        { return image.getPixelAt (barColumn (axisX (f)), row).getAlpha() > 0; };
        EXPECT_EQ (shows (f0, upperRow), c.voice0Upper);
        EXPECT_EQ (shows (f0, lowerRow), c.voice0Lower);
        EXPECT_EQ (shows (f1, upperRow), c.voice1Upper);
        EXPECT_EQ (shows (f1, lowerRow), c.voice1Lower);
    }

    // A centre voice (an odd count's voice 0) shows both halves at any width.
    setPlain (Slot::widthSlot, 1.0f);
    publish ({ { f0, f0 } });
    const auto image = paintFrame (display);
    EXPECT_EQ (image.getPixelAt (barColumn (axisX (f0)), upperRow).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (barColumn (axisX (f0)), lowerRow).getAlpha(), 255);
}

TEST_F (ZARVeloxenDisplayTest, TailsFollowFeedbackAndDamping)
{
    const auto f = 110.0f;
    const auto x = axisX (f);
    publish ({ { f, f } });

    const auto tailAlphaAt = [&] (const juce::Image& image, float distance)
    { return image.getPixelAt ((int) std::floor (x + distance), upperRow).getAlpha(); };

    // Feedback 0: bars only.
    EXPECT_EQ (tailAlphaAt (paintFrame (display), 10.0f), 0);

    // Feedback 1, damping 0: 228.5 pixels; one voice starts at k/2 = 1/(2 sqrt 1.5) of its bar.
    setPlain (Slot::feedbackSlot, 1.0f);
    auto image = paintFrame (display);
    const auto start = 1.0f / (2.0f * std::sqrt (1.5f));
    const auto column = (float) std::floor (x) + 3.0f;
    const auto t = (column + 0.5f - x) / 228.5f;
    EXPECT_NEAR (image.getPixelAt ((int) column, upperRow).getAlpha(), start * (1.0f - t) * 255.0f, 3.0f);
    EXPECT_GT (tailAlphaAt (image, 200.0f), 0);
    EXPECT_EQ (tailAlphaAt (image, 232.0f), 0);
    // Tails lie in the bars' rows only.
    EXPECT_EQ (image.getPixelAt ((int) (x + 50.0f), 70).getAlpha(), 0);

    // Damping 1 halves the length (L = 0.5): 114.25 pixels.
    setPlain (Slot::dampingSlot, 1.0f);
    image = paintFrame (display);
    EXPECT_GT (tailAlphaAt (image, 100.0f), 0);
    EXPECT_EQ (tailAlphaAt (image, 118.0f), 0);
}

TEST_F (ZARVeloxenDisplayTest, DampingFadesTheTailsOfHighNotes)
{
    // Equal distance into the tail, damping 1: a note-64 dot's tail is 37.5 % fainter than at damping 0.
    const auto f = 440.0f * std::pow (2.0f, (64.0f - 69.0f) / 12.0f);
    publish ({ { f, f } });
    setPlain (Slot::feedbackSlot, 1.0f);
    const auto x = axisX (f);
    const auto column = (int) std::floor (x) + 3;

    const auto undamped = (float) paintFrame (display).getPixelAt (column, upperRow).getAlpha();
    setPlain (Slot::dampingSlot, 1.0f);
    const auto damped = (float) paintFrame (display).getPixelAt (column, upperRow).getAlpha();

    // The shorter tail also fades faster along its length: take both into account.
    const auto along = [&] (float length)
    { return 1.0f - ((float) column + 0.5f - x) / length; };
    EXPECT_NEAR (damped / along (114.25f), 0.625f * undamped / along (228.5f), 3.0f);
}

TEST_F (ZARVeloxenDisplayTest, RampColoursFollowTheModeAndNeverReadPastTheThreeRamps)
{
    // Span 1: three voices at ramp positions 0, 0.5 and 1.
    setPlain (Slot::voiceSpreadSlot, 1.0f);
    const auto f0 = 200.0f, f1 = 800.0f, f2 = 3000.0f;
    publish ({ { f0, f0 }, { f1, f1 }, { f2, f2 } });

    struct Case
    {
        int mode;
        juce::uint32 first, second;
    };
    for (const auto& c : { Case { 0, 0xff8d7aff, 0xff57a7e1 }, Case { 1, 0xff3676d4, 0xff0dcbe0 }, Case { 2, 0xff9d55b6, 0xffa68bfa },
                           Case { 7, 0xff8d7aff, 0xff57a7e1 }, Case { -2, 0xff8d7aff, 0xff57a7e1 } })
    {
        SCOPED_TRACE (c.mode);
        rig.node->getState().setProperty (ZARVeloxenNodeProperties::flangerMode, c.mode, nullptr);
        const auto image = paintFrame (display);
        const auto first = juce::Colour (c.first), second = juce::Colour (c.second);
        EXPECT_TRUE (coloursClose (image.getPixelAt (barColumn (axisX (f0)), upperRow), first));
        EXPECT_TRUE (coloursClose (image.getPixelAt (barColumn (axisX (f1)), upperRow), first.interpolatedWith (second, 0.5f)));
        EXPECT_TRUE (coloursClose (image.getPixelAt (barColumn (axisX (f2)), lowerRow), second));
    }

    // Width, span and depth all 0: every voice in the ramp's first colour.
    rig.node->getState().setProperty (ZARVeloxenNodeProperties::flangerMode, 0, nullptr);
    setPlain (Slot::voiceSpreadSlot, 0.0f);
    const auto image = paintFrame (display);
    for (auto f : { f0, f1, f2 })
        EXPECT_TRUE (coloursClose (image.getPixelAt (barColumn (axisX (f)), upperRow), juce::Colour (0xff8d7aff))) << f;
}

TEST_F (ZARVeloxenDisplayTest, DrawsNothingWithoutANodePreparedNodeOrSoundingVoice)
{
    publish ({ { 440.0f, 440.0f } });
    ASSERT_FALSE (isBlank (paintFrame (display)));

    ZARVeloxenDisplay unattached { rig.services };
    unattached.setSize (displayWidth, displayHeight);
    EXPECT_TRUE (isBlank (paintFrame (unattached)));

    publish ({});
    EXPECT_TRUE (isBlank (paintFrame (display)));

    publish ({ { 440.0f, 440.0f } });
    rig.node->releaseResources();
    ASSERT_FALSE (rig.node->prepared.load());
    EXPECT_TRUE (isBlank (paintFrame (display)));
}

TEST_F (ZARVeloxenDisplayTest, SilentOrNonsenseVoicesDrawNothing)
{
    ZARVoiceDisplayState state;
    state.count = 2;
    state.leftFrequency = { 0.0f, std::numeric_limits<float>::quiet_NaN() };
    state.rightFrequency = { -5.0f, 440.0f };
    state.level = { 1.0f, 0.0f };
    rig.node->publishVoiceDisplayState (state);
    EXPECT_TRUE (isBlank (paintFrame (display)));
}

TEST_F (ZARVeloxenDisplayTest, PaintAllocatesNothingOfItsOwn)
{
    setPlain (Slot::feedbackSlot, 0.8f);
    setPlain (Slot::dampingSlot, 0.3f);
    setPlain (Slot::voiceSpreadSlot, 0.5f);
    publish ({ { 100.0f, 110.0f }, { 200.0f, 220.0f }, { 300.0f, 330.0f }, { 400.0f, 440.0f }, { 500.0f, 550.0f }, { 600.0f, 660.0f }, { 700.0f, 770.0f }, { 800.0f, 880.0f } });

    NullGraphicsContext context;
    juce::Graphics g (context);
    display.refreshPicture();
    display.paint (g);
    const auto firstPaths = context.paths;
    // Eight voices with both halves shown: sixteen tails and sixteen bars.
    EXPECT_EQ (firstPaths, 32);

    ScopedAllocationCounter counter;
    display.paint (g);
    EXPECT_EQ (counter.count(), 0);
    EXPECT_EQ (context.paths, 2 * firstPaths);
}

TEST_F (ZARVeloxenDisplayTest, RepaintsOnlyOnFramesThatChangeThePictureAndOnlyWhileShowing)
{
    auto* counter = new RepaintCounter();
    display.setCachedComponentImage (counter);
    display.setVisible (true);
    bool showing = false;
    display.setShowingCheck ([&]
                             { return showing; });
    setPlain (Slot::feedbackSlot, 0.5f);
    publish ({ { 220.0f, 230.0f }, { 440.0f, 450.0f } });
    counter->count = 0;

    display.onVBlankFrame();
    EXPECT_EQ (counter->count, 0) << "hidden";
    showing = true;
    display.onVBlankFrame();
    EXPECT_EQ (counter->count, 1) << "the first frame shown";

    // The same voices and settings, published again by later blocks: the picture on screen stays right.
    for (int frame = 0; frame < 5; ++frame)
    {
        publish ({ { 220.0f, 230.0f }, { 440.0f, 450.0f } });
        display.onVBlankFrame();
    }
    EXPECT_EQ (counter->count, 1) << "steady voices";

    // Each source of the picture, changed on its own, asks for one repaint.
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "a pitch", [&]
          { publish ({ { 220.0f, 231.0f }, { 440.0f, 450.0f } }); } },
        { "the depth (the ramp's range)", [&]
          { publish ({ { 220.0f, 231.0f }, { 440.0f, 450.0f } }, 0.25f); } },
        { "feedback", [&]
          { setPlain (Slot::feedbackSlot, 0.6f); } },
        { "damping", [&]
          { setPlain (Slot::dampingSlot, 0.4f); } },
        { "width", [&]
          { setPlain (Slot::widthSlot, 0.5f); } },
        { "the flanger mode", [&]
          { rig.node->getState().setProperty (ZARVeloxenNodeProperties::flangerMode, 2, nullptr); } },
        { "a voice fewer", [&]
          { publish ({ { 220.0f, 231.0f } }, 0.25f); } },
    };
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        const auto before = counter->count;
        change();
        display.onVBlankFrame();
        display.onVBlankFrame();
        EXPECT_EQ (counter->count, before + 1);
    }

    // Without feedback there are no tails, so damping no longer shows.
    setPlain (Slot::feedbackSlot, 0.0f);
    display.onVBlankFrame();
    const auto withoutTails = counter->count;
    setPlain (Slot::dampingSlot, 0.9f);
    display.onVBlankFrame();
    EXPECT_EQ (counter->count, withoutTails);
}

// Records where a component asks to be repainted.
class RepaintAreas : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back ({ 0, 0, displayWidth, displayHeight });
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;
};

// A frame repaints only where the last picture or the new one puts paint: the bars and tails that
// moved, not the empty rest of the display.
TEST_F (ZARVeloxenDisplayTest, AFrameRepaintsWhereTheOldAndTheNewBarsAndTailsLie)
{
    auto* recorder = new RepaintAreas();
    display.setCachedComponentImage (recorder);
    display.setVisible (true);
    display.setShowingCheck ([]
                             { return true; });
    setPlain (Slot::feedbackSlot, 0.2f);
    publish ({ { 220.0f, 220.0f } });
    display.onVBlankFrame();
    recorder->areas.clear();

    publish ({ { 233.0f, 233.0f } });
    display.onVBlankFrame();
    ASSERT_EQ (recorder->areas.size(), 1u);
    const auto area = recorder->areas.front();

    // Tails of 0.2 x (228.5 - 2) + 2 = 47.3 pixels from each bar, both halves.
    const auto tail = 0.2f * (228.5f - 2.0f) + 2.0f;
    for (const auto frequency : { 220.0f, 233.0f })
    {
        SCOPED_TRACE (frequency);
        const auto x = axisX (frequency);
        EXPECT_TRUE (area.contains (juce::Rectangle<float> (x - 1.0f, 7.0f, 2.0f + tail, 126.0f).getSmallestIntegerContainer()));
    }
    EXPECT_LT (area.getWidth(), displayWidth / 4) << area.toString();

    // What the frame painted there is the whole new picture: the old bar is gone, the new one drawn.
    const auto image = paintToImage (display);
    EXPECT_EQ (image.getPixelAt (barColumn (axisX (220.0f)) - 2, upperRow).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (barColumn (axisX (233.0f)), upperRow).getAlpha(), 0);
}

// A repaint that covers only part of the display, asked for by a neighbour, draws the picture of the last
// frame: the rest of the display on screen still matches it.
TEST_F (ZARVeloxenDisplayTest, APaintBetweenFramesDrawsTheLastFramesPicture)
{
    publish ({ { 440.0f, 440.0f } });
    const auto framed = paintFrame (display);

    publish ({ { 220.0f, 220.0f } });
    const auto between = paintToImage (display);
    EXPECT_EQ (between.getPixelAt (barColumn (axisX (440.0f)), upperRow), framed.getPixelAt (barColumn (axisX (440.0f)), upperRow));
    EXPECT_EQ (between.getPixelAt (barColumn (axisX (220.0f)), upperRow).getAlpha(), 0);

    const auto next = paintFrame (display);
    EXPECT_GT (next.getPixelAt (barColumn (axisX (220.0f)), upperRow).getAlpha(), 0);
}
} // namespace
