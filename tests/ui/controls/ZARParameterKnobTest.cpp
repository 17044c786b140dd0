/*
 * Drives a parameter knob with synthetic mouse events and checks that the slider and its bound
 * parameter stay in step. The fixture takes the knob from a real container and installs a layer
 * group. Tests that bind a parameter store its start value before attaching, so a drag begins at a
 * known position. They then compare the knob's plain value with the parameter's normalised one.
 * Gestures are checked through the event log that the services share.
 */
#include "ui/controls/ZARParameterKnob.h"

#include "ui/controls/layers/ZARRotaryDarkSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryKnobLayerGroups.h"

#include "ui/controls/layers/KnobLayerTestServices.h"

#include <gtest/gtest.h>

namespace
{
constexpr int knobDryWet = 2, knobFrequency = 5, knobNoteRate = 15;
const juce::ModifierKeys knobLeft { juce::ModifierKeys::leftButtonModifier };

// Both positions are in c's own coordinates. The last constructor argument, whether the mouse was
// dragged, follows from the two points being different, so a press and release on one spot counts
// as a plain click.
juce::MouseEvent knobMouseAt (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt, juce::ModifierKeys mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now, clicks, at != downAt };
}

class ParameterKnobTest : public ::testing::Test
{
protected:
    ParameterKnobTest()
    {
        container.setBounds (0, 0, 88, 66);
        // Only the position is set here, no size. With a 46 pixel wide knob, x = 21 centres it in
        // the container: (88 - 46) / 2.
        knob.setTopLeftPosition (21, 7);
        // The knob takes ownership of the group, while both layers keep working on the knob passed
        // to them. The point { 23, 23 } is the middle of the 46 by 46 area.
        knob.installLayerGroup (std::make_unique<ZARRotaryDarkSteelMiniKnobLayerGroup> (
            std::make_unique<ZARRotaryDarkSteelMiniKnob> (knob),
            std::make_unique<ZARRotaryModulationRings> (knob, ZARRotaryModulationRings::Geometry { { 23, 23 }, 2.5f, 0.0f, 1.5f, 32.0f, 20.0f })));
    }

    // Press, move upwards in steps to `pixels`, release.
    void dragUp (float pixels, int steps = 4, juce::ModifierKeys mods = knobLeft)
    {
        // y grows downwards, so moving up means subtracting from 40.
        const juce::Point<float> down (23.0f, 40.0f);
        knob.mouseDown (knobMouseAt (knob, down, down, mods));
        // The distance is split evenly: 40 pixels in 5 steps gives y = 32, 24, 16, 8 and 0. The
        // last drag already covers the full distance, so the release at the same point adds no
        // movement.
        for (int i = 1; i <= steps; ++i)
            knob.mouseDrag (knobMouseAt (knob, down - juce::Point<float> (0.0f, pixels * (float) i / (float) steps), down, mods));
        knob.mouseUp (knobMouseAt (knob, down - juce::Point<float> (0.0f, pixels), down, {}));
    }

    // The order matters: the container is given the address of the services and the knob is a
    // reference into the container, so the services must be built first and destroyed last.
    KnobLayerTestServices services;
    ZARKnobContainer container { &services };
    ZARParameterKnob& knob = container.getKnob();
};

TEST_F (ParameterKnobTest, TakesTheGroupsDragStyleAndControlSize)
{
    // The fixture sets neither style nor size, so these checks see what the knob has once the
    // group is installed.
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (21, 7, 46, 46));
    EXPECT_EQ (knob.getLayerGroup()->getBounds(), juce::Rectangle<int> (0, 0, 46, 46));
}

TEST_F (ParameterKnobTest, FullDragDistanceCoversTheWholeRange)
{
    services.parameter (knobDryWet).setValue (0.0f);
    knob.attachToParameter (knobDryWet);
    dragUp ((float) ZARParameterKnob::dragDistance);
    EXPECT_FLOAT_EQ (services.parameter (knobDryWet).getValue(), 1.0f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
}

TEST_F (ParameterKnobTest, HalfTheDistancePutsFrequencyWhereItsCurvePutsTheMiddle)
{
    services.parameter (knobFrequency).setValue (0.0f);
    knob.attachToParameter (knobFrequency);
    dragUp ((float) ZARParameterKnob::dragDistance / 2.0f);

    const auto& range = services.parameter (knobFrequency).getCurrentMapping().range;
    EXPECT_NEAR (services.parameter (knobFrequency).getValue(), 0.5f, 1.0e-3f);
    // The tolerance is one percent of the expected frequency, because a small normalised error
    // becomes a larger one in plain units. The linear middle would be 10010 Hz, so the 5000 limit
    // below separates the two cases clearly.
    EXPECT_NEAR (knob.getValue(), range.convertFrom0to1 (0.5), 0.01 * range.convertFrom0to1 (0.5));
    // Along the curve, far below the linear middle of 20 Hz .. 20 kHz.
    EXPECT_LT (knob.getValue(), 5000.0);
}

TEST_F (ParameterKnobTest, DiscreteParameterMovesInWholeSteps)
{
    services.parameter (knobNoteRate).setValue (0.0f);
    knob.attachToParameter (knobNoteRate);
    const auto& range = services.parameter (knobNoteRate).getCurrentMapping().range;
    // Seven moves of about 4.3 pixels each do not fall on parameter steps by themselves.
    dragUp (30.0f, 7);

    const auto value = knob.getValue();
    EXPECT_DOUBLE_EQ (value, std::round (value));
    // Zero is a whole number too, so this rules out a knob that never moved.
    EXPECT_GT (value, 0.0);
    EXPECT_NEAR (services.parameter (knobNoteRate).getValue(), range.convertTo0to1 (value), 1.0e-6);
}

TEST_F (ParameterKnobTest, OneGesturePerDragAndTheKnobEndsOnTheStoredValue)
{
    services.parameter (knobDryWet).setValue (0.2f);
    knob.attachToParameter (knobDryWet);
    // Cleared after attaching, so that the first and last entries belong to the drag.
    services.log.events.clear();
    dragUp (40.0f, 5);

    EXPECT_EQ (services.log.count ("begin 2"), 1);
    EXPECT_EQ (services.log.count ("end 2"), 1);
    EXPECT_EQ (services.log.events.front(), "begin 2");
    EXPECT_EQ (services.log.events.back(), "end 2");
    // Compared exactly: the knob must end on the value as the parameter stored it, not on one that
    // is merely close.
    EXPECT_DOUBLE_EQ (knob.getValue(), (double) services.parameter (knobDryWet).getPlainValue());
}

TEST_F (ParameterKnobTest, AutomationWaitsWhileTheKnobIsHeld)
{
    auto& parameter = services.parameter (knobDryWet);
    parameter.setValue (0.2f);
    knob.attachToParameter (knobDryWet);

    const juce::Point<float> down (23.0f, 40.0f);
    knob.mouseDown (knobMouseAt (knob, down, down, knobLeft));
    knob.mouseDrag (knobMouseAt (knob, down - juce::Point<float> (0.0f, 10.0f), down, knobLeft));
    const auto held = knob.getValue();
    parameter.setValue (0.9f);
    // Storing the value and announcing it are separate calls here; the knob ignores the
    // announcement until the button is released.
    parameter.sendValueChangedMessageToListeners (0.9f);
    EXPECT_DOUBLE_EQ (knob.getValue(), held);

    knob.mouseUp (knobMouseAt (knob, down - juce::Point<float> (0.0f, 10.0f), down, {}));
    EXPECT_NEAR (knob.getValue(), 0.9, 1.0e-6);

    // Not held: automation moves the knob at once.
    parameter.setValue (0.3f);
    parameter.sendValueChangedMessageToListeners (0.3f);
    EXPECT_NEAR (knob.getValue(), 0.3, 1.0e-6);
}

TEST_F (ParameterKnobTest, MappingChangeReRangesAndMovesTheDefault)
{
    auto& parameter = services.parameter (knobFrequency);
    knob.attachToParameter (knobFrequency);
    parameter.setCurrentMappingSkipModel (1);
    EXPECT_DOUBLE_EQ (knob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), 127.0);
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 72.0);

    const juce::Point<float> at (23.0f, 23.0f);
    // Alt with the left button resets on a plain click, without any drag.
    knob.mouseDown (knobMouseAt (knob, at, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier)));
    knob.mouseUp (knobMouseAt (knob, at, at, {}));
    EXPECT_DOUBLE_EQ (knob.getValue(), 72.0);
    EXPECT_NEAR (parameter.getValue(), 72.0f / 127.0f, 1.0e-5f);

    // Moves away from 72 first, since otherwise the double click would have nothing to restore.
    knob.setValue (10.0);
    knob.mouseDoubleClick (knobMouseAt (knob, at, at, knobLeft, 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 72.0);
}

TEST_F (ParameterKnobTest, DisabledParentDimsTheKnob)
{
    container.setEnabled (false);
    // JUCE keeps component alpha in 8 bits, so 0.75 would read back as 191 / 255, about 0.749.
    EXPECT_NEAR (knob.getAlpha(), 191.0f / 255.0f, 1.0e-3f);
    container.setEnabled (true);
    EXPECT_FLOAT_EQ (knob.getAlpha(), 1.0f);
}

TEST_F (ParameterKnobTest, NothingIsWrittenWhileUnattached)
{
    services.parameter (knobDryWet).setValue (0.25f);
    services.log.events.clear();
    // No parameter supplies a range here, so the drag gets one by hand. The knob must still move,
    // or the unchanged parameter would prove nothing.
    knob.setRange (0.0, 1.0);
    dragUp (60.0f);
    EXPECT_GT (knob.getValue(), 0.0);
    EXPECT_FLOAT_EQ (services.parameter (knobDryWet).getValue(), 0.25f);
    EXPECT_TRUE (services.log.events.empty());
}
} // namespace
