/*
 * Drives a knob container through direct method calls and hand-made mouse events, then checks its
 * label, layout, repaints and menus. The fixture owns the fake services, and the container under
 * test reads its parameters, modulation and messages from them. A test usually sets a parameter,
 * attaches the container to it, changes what the pointer overrides answer, and then sends an event
 * or a frame. Frames come from calling onVBlankFrame by hand, with setShowingCheck standing in for
 * being on screen. In the label's display mode, 0 is the name, 1 the value and 3 a custom
 * modulation preview.
 */
#include "ui/controls/ZARKnobContainer.h"

#include "core/ZARMessageManagerInterface.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "support/ZARScriptedMenus.h"
#include "ui/controls/layers/KnobLayerTestServices.h"

#include <gtest/gtest.h>

namespace
{
constexpr int containerDryWet = 2;

// Builds an event whose event component and original component are both c, so the component passed
// in decides which part of the container the event appears to come from. The position is fixed at
// (5, 5), and the press time equals the event time, so it never looks like a drag or a long press.
juce::MouseEvent containerEventOn (juce::Component& c, juce::ModifierKeys mods = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> containerAt { 5.0f, 5.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), containerAt, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, containerAt, now, clicks, false };
}

// A container whose pointer tests answer what the test says, as there is no window.
struct HoverableContainer : ZARKnobContainer
{
    using ZARKnobContainer::ZARKnobContainer;
    bool isPointerOverControl() const override { return over; }
    bool isPointerOnKnob() const override { return onKnob; }
    bool isPointerOnModulationWidgets() const override { return onModulationWidgets; }
    // All three answers start as false, so the pointer counts as outside until a test says
    // otherwise. Setting a flag sends nothing by itself; the container notices at its next event,
    // value change or frame.
    bool over = false, onKnob = false, onModulationWidgets = false;
};

// Counts the wheel moves that bubble up to it, which JUCE components do by default when they do
// not handle the wheel themselves.
struct WheelCountingParent : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

class KnobContainerTest : public ::testing::Test
{
protected:
    // The order of these members matters: the container takes a pointer to the services, and the
    // label reference is bound from the container. Destruction runs in reverse, so the services
    // outlive the container.
    KnobLayerTestServices services;
    HoverableContainer container { &services };
    ZARParameterLabel& label = container.getParameterLabel();
};

TEST_F (KnobContainerTest, StartsAsAGearKnobSizedByItsGroup)
{
    EXPECT_EQ (container.getKnobType(), 3);
    EXPECT_EQ (container.getWidth(), 110);
    EXPECT_EQ (container.getHeight(), 89);
    EXPECT_EQ (container.getKnob().getBounds(), juce::Rectangle<int> (0, 0, 110, 72));
    EXPECT_EQ (container.getKnob().getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_TRUE (label.isVisible());
    EXPECT_FALSE (container.getPropertyLabel().isVisible());
    EXPECT_EQ (label.textColour, juce::Colour (0xffe4e4eb));
}

TEST_F (KnobContainerTest, LabelRectanglesFollowTheGroupsAnswers)
{
    // Computes the label rectangle again from the group's own bounds and ratio, so a changed group
    // size does not break the test but a changed layout rule does. By default the label is
    // centred, 16 high, with its top 20 above the bottom edge.
    for (const int type : { 0, 3, 4, 5, 12, 13 })
    {
        container.setKnobType (type);
        // Fetched after setKnobType, so that the bounds and the ratio belong to the type being
        // checked.
        auto& group = *container.getKnob().getLayerGroup();
        const auto w = group.getTotalBounds().getWidth(), h = group.getTotalBounds().getHeight();
        const auto width = (int) (group.getLabelWidthRatio() * (float) w);
        juce::Rectangle<int> expected (w / 2 - width / 2, h - 20, width, 16);
        // Types 4 and 5 move the label 4 lower and make it 13 high, so its bottom edge is 3 above
        // the container's instead of 4.
        if (type == 4 || type == 5)
            expected = expected.withY (expected.getY() + 4).withHeight (13);
        if (type == 12) // label top 10, centred under the control bounds
            expected = { group.getControlBounds().getCentreX() - width / 2, 10, width, 14 };
        // Type 13 puts the label beside the control: 35 wide, starting 59 before the right edge,
        // with its height taken from the container.
        if (type == 13)
            expected = { w - 59, 2, 35, h - 6 };

        EXPECT_EQ (container.getBounds().getWidth(), w) << type;
        EXPECT_EQ (container.getKnob().getBounds(), group.getControlBounds()) << type;
        EXPECT_EQ (label.getBounds(), expected) << type;
        EXPECT_EQ (container.getPropertyLabel().getBounds(), expected) << type;
    }
    // The worked cases: 88 x 66 at ratio 0.85 in a type 4 container; the tiny and dry/wet sliders.
    container.setKnobType (4);
    // The width is 0.85 * 88 = 74.8, cut to 74. The left edge is 44 - 37 = 7 and the top is 66 -
    // 20 + 4 = 50.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (7, 50, 74, 13));
    container.setKnobType (12);
    // With a width of 91, half is 45 in integer division, so a left edge of 38 means the control's
    // centre is at x = 83.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (38, 10, 91, 14));
    container.setKnobType (13);
    // From w - 59 = 258 and h - 6 = 14, the container is 317 x 20.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (258, 2, 35, 14));
}

TEST_F (KnobContainerTest, FixedSizeKeepsTheCentre)
{
    container.setKnobType (4);
    container.setBounds (100, 100, 50, 50);
    // The requested rectangle has its centre at (125, 125). The type's 88 x 66 is placed around
    // it: 125 - 44 = 81 and 125 - 33 = 92. A caller therefore chooses the place but not the size.
    EXPECT_EQ (container.getBounds(), juce::Rectangle<int> (81, 92, 88, 66));

    // With this flag set, the requested bounds are taken as they are, even though the knob type
    // still has its own size.
    container.leaveSizeFree = true;
    container.setBounds (10, 10, 200, 100);
    EXPECT_EQ (container.getBounds(), juce::Rectangle<int> (10, 10, 200, 100));
}

TEST_F (KnobContainerTest, LabelShowsNameAtRestAndValueWhileHovered)
{
    services.parameter (containerDryWet).setValue (0.25f);
    container.attachToParameter (containerDryWet);
    const auto name = services.parameter (containerDryWet).getInfo().name;
    const auto valueText = services.parameter (containerDryWet).getText (0.25f, 1);
    EXPECT_EQ (label.getText(), name);

    container.over = true;
    // The event comes from the knob, not from the container, because the container must also react
    // to the pointer entering its children.
    container.mouseEnter (containerEventOn (container.getKnob()));
    EXPECT_EQ (label.getText(), valueText);

    // A drag that leaves the container keeps the value shown.
    container.over = false;
    container.onKnob = true;
    container.mouseExit (containerEventOn (container.getKnob()));
    EXPECT_EQ (label.getText(), valueText);

    // The name returns once the pointer is neither over the container nor on the knob; either one
    // alone is enough to keep the value.
    container.onKnob = false;
    container.mouseExit (containerEventOn (container.getKnob()));
    EXPECT_EQ (label.getText(), name);
}

TEST_F (KnobContainerTest, ValueArrivingWhileEditingShowsTheName)
{
    container.attachToParameter (containerDryWet);
    container.over = true;
    container.mouseEnter (containerEventOn (container));
    // Makes sure that hovering has already replaced the name; otherwise the check for mode 0 below
    // would prove nothing.
    ASSERT_NE (label.getText(), services.parameter (containerDryWet).getInfo().name);

    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    services.parameter (containerDryWet).setValue (0.7f);
    services.parameter (containerDryWet).sendValueChangedMessageToListeners (0.7f);
    EXPECT_EQ (label.getDisplayMode(), 0);
    // Passing true discards the editor's contents, so closing it does not submit any text as a new
    // value.
    label.hideEditor (true);
}

TEST_F (KnobContainerTest, FrameRefreshRepaintsValueLayersOncePerChangeWithTheCacheOff)
{
    container.setShowingCheck ([]
                               { return true; });
    container.attachToParameter (containerDryWet);
    auto& group = *container.getKnob().getLayerGroup();
    // The rings are expected to be the group's last child. The cast below stops the test if the
    // child order changes, before the counter is put on the wrong layer.
    auto* rings = group.getChildComponent (group.getNumChildComponents() - 1);
    ASSERT_NE (dynamic_cast<ZARRotaryModulationRings*> (rings), nullptr);
    auto& counter = *new RepaintCounter();
    rings->setCachedComponentImage (&counter); // owned by the rings
    // Installing a cached image makes JUCE repaint the component, so the count starts again from
    // zero here.
    counter.count = 0;

    // The first frame after attaching counts as a change. While values move, the container drops
    // its own cached image, since it would have to be redrawn on each frame anyway.
    container.onVBlankFrame();
    EXPECT_TRUE (container.isAnimating());
    EXPECT_EQ (container.getCachedComponentImage(), nullptr);
    EXPECT_EQ (counter.count, 1);

    container.onVBlankFrame(); // nothing moved: cached again
    EXPECT_FALSE (container.isAnimating());
    EXPECT_NE (container.getCachedComponentImage(), nullptr);
    EXPECT_EQ (counter.count, 1);

    services.parameter (containerDryWet).setValue (0.8f);
    counter.count = 0; // the knob's own repaint of every layer on the value change
    // The first of these frames sees 0.8 and repaints the rings once. The second finds the same
    // value, repaints nothing and brings the cache back, so the total stays at 1.
    container.onVBlankFrame();
    container.onVBlankFrame(); // still: no second repaint for the same frame values
    EXPECT_EQ (counter.count, 1);
    EXPECT_NE (container.getCachedComponentImage(), nullptr);
}

// The modulation widgets show their own reading in the label: a value change or a frame does not replace
// it by the value while the pointer is on them.
TEST_F (KnobContainerTest, ThePointerOnTheModulationWidgetsKeepsTheValueOutOfTheLabel)
{
    container.setShowingCheck ([]
                               { return true; });
    container.attachToParameter (containerDryWet);
    const auto name = services.parameter (containerDryWet).getInfo().name;
    container.over = true;
    container.mouseEnter (containerEventOn (container));
    ASSERT_EQ (label.getDisplayMode(), 1);

    container.onModulationWidgets = true;
    services.parameter (containerDryWet).setValue (0.6f);
    services.parameter (containerDryWet).sendValueChangedMessageToListeners (0.6f);
    // The pointer is still over the container, but being on the widgets takes priority, so the
    // value change puts the label back to the name.
    EXPECT_EQ (label.getDisplayMode(), 0);
    container.onVBlankFrame();
    EXPECT_TRUE (container.isAnimating()) << "the value layers still follow";
    EXPECT_EQ (label.getDisplayMode(), 0);
    EXPECT_EQ (label.getText(), name);

    // No new mouse event is sent: the next frame that finds a moved value asks where the pointer
    // is and shows the value again.
    container.onModulationWidgets = false;
    services.parameter (containerDryWet).setValue (0.4f);
    container.onVBlankFrame();
    EXPECT_EQ (label.getDisplayMode(), 1);
}

// The depth slider sits over the moving value; a frame that moves the value repaints it with the layers.
TEST_F (KnobContainerTest, FrameRefreshRepaintsTheDepthSliderToo)
{
    container.setShowingCheck ([]
                               { return true; });
    container.attachToParameter (containerDryWet);
    // The slider needs both steps to appear here: a modulator connected to this parameter, and
    // that same modulator selected.
    services.connect (containerDryWet, 0);
    services.modulation().getHighlightState().setSelectedModulator (0);
    auto& slider = container.getModulationSlider();
    ASSERT_TRUE (slider.isVisible());
    auto& counter = *new RepaintCounter();
    slider.setCachedComponentImage (&counter); // owned by the slider
    counter.count = 0;

    container.onVBlankFrame(); // the first frame after attaching draws the value
    ASSERT_TRUE (container.isAnimating());
    EXPECT_EQ (counter.count, 1);
}

// A modulator's own control previews its amount in this label; the frames that follow while the pointer
// rests on the knob keep that preview instead of the plain value.
TEST_F (KnobContainerTest, FramesWhileHoveredKeepACustomModulationPreview)
{
    container.setShowingCheck ([]
                               { return true; });
    services.parameter (containerDryWet).setValue (0.5f);
    container.attachToParameter (containerDryWet);
    services.connect (containerDryWet, 0);
    services.setModulationProperty (containerDryWet, 0, ZARModulationPropertyKind::amount, 0.2f);
    services.modulation().getHighlightState().setSelectedModulator (0);
    ASSERT_TRUE (container.getModulationSlider().isVisible());
    container.over = true;
    // Hovering comes before the preview message, so the label is already in the state where a
    // frame would normally write the plain value.
    container.mouseEnter (containerEventOn (container.getKnob()));

    services.getMessageManager()->postMessage ("BEGIN_CUSTOM_MOD_CHANGES", 0, 0.5, 3, containerDryWet);
    ASSERT_TRUE (container.isCustomModPreviewActive());
    const auto preview = label.getText();
    // The preview must differ from the plain text of 0.5, or the final comparison could not tell a
    // kept preview from an overwritten one.
    ASSERT_NE (preview, services.parameter (containerDryWet).getText (0.5f, 1));

    container.onVBlankFrame(); // the first frame after attaching draws the value
    ASSERT_TRUE (container.isAnimating());
    EXPECT_EQ (label.getDisplayMode(), 3);
    EXPECT_EQ (label.getText(), preview);
}

TEST_F (KnobContainerTest, FrameRefreshSleepsWhileHiddenOrDisabled)
{
    bool showing = false;
    container.setShowingCheck ([&]
                               { return showing; });
    container.attachToParameter (containerDryWet);
    // A newly attached value has not been drawn yet, so a visible container would start animating
    // on this frame.
    container.onVBlankFrame();
    EXPECT_FALSE (container.isAnimating());

    // Made visible before it is disabled, so that the two conditions are tested one at a time.
    showing = true;
    container.setEnabled (false);
    container.onVBlankFrame();
    EXPECT_FALSE (container.isAnimating());
}

TEST_F (KnobContainerTest, DoubleClickResetsOnlyWithoutModifiers)
{
    auto& parameter = services.parameter (containerDryWet);
    container.attachToParameter (containerDryWet);
    parameter.setValue (0.9f);

    // Each modifier is tried alone. The right button is among them because JUCE keeps mouse
    // buttons in the same flags as the keys.
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier, juce::ModifierKeys::rightButtonModifier })
    {
        container.mouseDoubleClick (containerEventOn (container.getKnob(), juce::ModifierKeys (mods), 2));
        EXPECT_FLOAT_EQ (parameter.getValue(), 0.9f) << mods;
    }
    container.mouseDoubleClick (containerEventOn (label, {}, 2)); // not on the knob
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.9f);

    // The left button flag is part of an ordinary double click and must not count as a modifier.
    container.mouseDoubleClick (containerEventOn (container.getKnob(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2));
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.5f); // the mapping's default
}

TEST_F (KnobContainerTest, RightClickOpensTheParameterMenuThroughTheSeam)
{
    // Collects the menus that would be shown, so the test can read their items and pick one by its
    // id. It has to exist before the first click.
    ZARScriptedMenus menus;
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    container.attachToParameter (containerDryWet);

    // Not on the modulation slider, which has its own menu; not with Alt.
    container.mouseDown (containerEventOn (container.getModulationSlider(), right));
    container.mouseDown (containerEventOn (container.getKnob(), right.withFlags (juce::ModifierKeys::altModifier)));
    EXPECT_FALSE (menus.hasPending());

    container.mouseDown (containerEventOn (container.getKnob(), right));
    ASSERT_EQ (menus.numPending(), 1u);
    const std::vector<std::pair<int, juce::String>> items { { 2, "Reset" }, { 3, "Lock" } };
    EXPECT_EQ (menus.pendingItems(), items);
    // Item 3 switches the lock. The label follows at once and puts the name of a locked parameter
    // in square brackets.
    menus.choose (3);
    EXPECT_TRUE (services.session().isParameterLocked (ZARVeloxenParameterIDs[containerDryWet]));
    EXPECT_EQ (label.getText(), "[" + services.parameter (containerDryWet).getInfo().name + "]");

    // The label opens the same menu as the knob. The item keeps its id 3 while its text now says
    // what choosing it will do.
    container.mouseDown (containerEventOn (label, right));
    ASSERT_EQ (menus.numPending(), 1u);
    EXPECT_EQ (menus.pendingItems()[1].second, "Unlock");
    menus.choose (3);
    EXPECT_FALSE (services.session().isParameterLocked (ZARVeloxenParameterIDs[containerDryWet]));

    container.setEnabled (false);
    container.mouseDown (containerEventOn (container.getKnob(), right));
    EXPECT_FALSE (menus.hasPending());
}

TEST_F (KnobContainerTest, WheelTurnsTheKnobOverTheKnobAndReachesTheParentOverTheLabel)
{
    WheelCountingParent parent;
    parent.addAndMakeVisible (container);
    services.parameter (containerDryWet).setValue (0.5f);
    container.attachToParameter (containerDryWet);
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };

    // Neither the label nor the container uses a wheel move over the label, so it travels up to
    // the parent, where a scrolling view could use it.
    label.mouseWheelMove (containerEventOn (label), wheel);
    EXPECT_EQ (parent.wheels, 1);

    auto& knob = container.getKnob();
    const auto before = knob.getValue();
    // The container and the knob are both given the same event. The parent's count staying at 1
    // shows that the container does not pass on a wheel move that began on the knob.
    container.mouseWheelMove (containerEventOn (knob), wheel);
    knob.mouseWheelMove (containerEventOn (knob), wheel);
    EXPECT_EQ (parent.wheels, 1);
    EXPECT_NE (knob.getValue(), before);
    // The parent is a local and dies before the fixture's container, so the container is taken out
    // of it first.
    parent.removeChildComponent (&container);
}
} // namespace
