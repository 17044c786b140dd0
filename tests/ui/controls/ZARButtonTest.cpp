/*
 * Checks how ZARButton turns mouse presses into toggle state, parameter or property writes,
 * callbacks and state-change brackets, and how it treats styles. Tests call the button's mouse
 * handlers with hand-made events, then read the parameter, the effect node's property or the event
 * log in the shared ControlTestServices. Tests that need a fresh binding for each case build their
 * own TestButton and reset the stored values first, because the services outlive each pass of the
 * loop.
 */
#include "ui/controls/ZARButton.h"

#include "ui/controls/ControlTestServices.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicText.h"

#include <gtest/gtest.h>

namespace
{
constexpr int buttonEffectNode = 3, buttonRootNote = 16; // RootNote: plain 0..11 in whole steps
const juce::Identifier buttonModBypass { "ModBypass" };

// Press and current position and time are the same and the last argument says nothing was dragged,
// so the event reads as a click on the spot. Only the modifiers and the click count vary.
juce::MouseEvent pressButton (juce::Component& c, juce::ModifierKeys mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 5.0f, 5.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, clicks, false };
}

const juce::ModifierKeys buttonLeft { juce::ModifierKeys::leftButtonModifier };

// A style of fixed size that counts its resize hook.
struct FixedSizeStyle : ZARButtonStyleBase
{
    using ZARButtonStyleBase::ZARButtonStyleBase;
    void paint (juce::Graphics&, bool, bool) override {}
    void buttonResized() override
    {
        // Copied at the moment of the call, so a test can tell whether the button already had its
        // final bounds when the hook ran.
        resizedBounds = button->getBounds();
        ++resizes;
    }
    bool hasFixedSize() const override { return true; }
    juce::Rectangle<int> getFixedBounds() const override { return { 0, 0, 24, 24 }; }

    juce::Rectangle<int> resizedBounds;
    int resizes = 0;
};

// The using lines make these members public, so tests can install a style and send a release
// directly.
struct TestButton : ZARButton
{
    using ZARButton::installStyle;
    using ZARButton::mouseUp;
    using ZARButton::ZARButton;
};

class ButtonTest : public ::testing::Test
{
protected:
    ButtonTest() { button.setVisible (true); }

    void click (int clicks = 1)
    {
        button.mouseDown (pressButton (button, buttonLeft, clicks));
        if (clicks == 2)
            button.mouseDoubleClick (pressButton (button, buttonLeft, clicks));
        button.mouseUp (pressButton (button, {}, clicks));
    }

    juce::ValueTree& node() { return services.effectNodeState(); }
    ZARParameter& root() { return services.parameter (buttonRootNote); }

    // Has to stay above the button, which is built with its address and must be destroyed first.
    ControlTestServices services;
    TestButton button { &services };
};

enum class Binding
{
    parameter,
    property,
    both
};

// In a row with both bindings, stored and written refer to the parameter, while propertyAfter is
// put into the property beforehand and must still be there after the click.
struct ButtonCase
{
    const char* name;
    Binding binding;
    bool inverted;
    juce::var stored;        // parameter: plain value; property: the stored value, void for none
    bool shownOn;            // the toggle state the binding shows
    juce::var written;       // after one click: parameter normalised value, else the property
    juce::var propertyAfter; // the property after the click, for the case with both bindings
};

TEST_F (ButtonTest, ShowsAndWritesItsBindingByTheRulesOfEachKind)
{
    // The two kinds read values differently: a parameter at 2 shows as on, but a property holding
    // 2 shows as off, since only true or 1 counts as on there. Inversion applies to reading and
    // writing alike: a property holding true shows as off, the click turns the button on, and
    // false is stored.
    const ButtonCase cases[] {
        { "parameter 0 is off", Binding::parameter, false, 0.0f, false, 1.0f, {} },
        { "parameter 1 is on", Binding::parameter, false, 1.0f, true, 0.0f, {} },
        { "parameter 2 is on too", Binding::parameter, false, 2.0f, true, 0.0f, {} },
        { "inverted parameter 0 is on", Binding::parameter, true, 0.0f, true, 1.0f, {} },
        { "inverted parameter 2 is off", Binding::parameter, true, 2.0f, false, 0.0f, {} },
        { "property true is on", Binding::property, false, true, true, false, {} },
        { "property false is off", Binding::property, false, false, false, true, {} },
        { "property 1 is on", Binding::property, false, 1, true, false, {} },
        { "property 2 is off", Binding::property, false, 2, false, true, {} },
        { "missing property is off", Binding::property, false, {}, false, true, {} },
        { "inverted property true is off and writes false", Binding::property, true, true, false, false, {} },
        { "inverted property 2 is on", Binding::property, true, 2, true, true, {} },
        { "both: the parameter is written, the property kept", Binding::both, false, 0.0f, false, 1.0f, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Parameter and node are shared by all the cases, so both are reset here. Removing the
        // property also gives the missing-property row its starting point.
        root().setPlainValue (c.binding == Binding::property ? 0.0f : (float) c.stored);
        node().removeProperty (buttonModBypass, nullptr);
        if (c.binding == Binding::property && ! c.stored.isVoid())
            node().setProperty (buttonModBypass, c.stored, nullptr);
        if (c.binding == Binding::both)
            node().setProperty (buttonModBypass, c.propertyAfter, nullptr);

        // Built after the values are stored, so the toggle state checked first comes from
        // attaching and not from a later change.
        TestButton b (&services);
        b.setVisible (true);
        // Set before attaching, so the first state taken from the binding is already inverted.
        b.invertsState = c.inverted;
        // With both, the property is bound first so the parameter's state is the one shown.
        if (c.binding != Binding::parameter)
            b.attachToProperty (buttonEffectNode, buttonModBypass);
        if (c.binding != Binding::property)
            b.attachToParameter (buttonRootNote);
        EXPECT_EQ (b.getToggleState(), c.shownOn);

        b.mouseDown (pressButton (b, buttonLeft));
        b.mouseUp (pressButton (b, {}));

        // Its own write came back through the binding and left the clicked state standing.
        EXPECT_EQ (b.getToggleState(), ! c.shownOn);
        if (c.binding == Binding::property)
        {
            EXPECT_EQ (node()[buttonModBypass], c.written);
        }
        else
        {
            // The set-up used plain units but getValue is normalised: 1.0 here stands for plain
            // 11, the top of the range.
            EXPECT_FLOAT_EQ (root().getValue(), (float) c.written);
        }
        if (c.binding == Binding::both)
        {
            EXPECT_EQ (node()[buttonModBypass], c.propertyAfter);
        }
    }
}

TEST_F (ButtonTest, UnboundButtonOnlyTogglesAndCallsBack)
{
    int clicks = 0;
    button.onClick = [&]
    { ++clicks; };
    click();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (clicks, 1);
    // With nothing bound, the click leaves no bracket, gesture or host notification.
    EXPECT_TRUE (services.log.events.empty());
}

TEST_F (ButtonTest, WrappedClickIsExactlyOneBracketWithTheCallbackInside)
{
    button.attachToParameter (buttonRootNote);
    button.wrapsClickInStateChange = true;
    button.onWriteInStateChange = [this]
    { services.log.add ("onWriteInStateChange"); };
    // Drops whatever attaching logged, because the comparison below covers the whole list.
    services.log.events.clear();

    click();

    // The parameter gesture sits inside the state-change bracket, and the callback runs after the
    // gesture has ended but before the bracket closes. The host hears the normalised value, hence
    // 1.000.
    const std::vector<std::string> expected { "beginStateChange", "begin 16", "host 16 1.000", "end 16", "onWriteInStateChange", "endStateChange" };
    EXPECT_EQ (services.log.events, expected);
}

TEST_F (ButtonTest, WrappedPropertyClickIsOneBracketUnlessTheBaseAddsItsOwn)
{
    button.attachToProperty (buttonEffectNode, buttonModBypass);
    button.wrapsClickInStateChange = true;
    click();
    EXPECT_EQ (services.log.count ("beginStateChange"), 1);
    EXPECT_EQ (services.log.count ("endStateChange"), 1);

    // Both flags: the write brackets itself inside the click's bracket.
    button.wrapsInStateChange = true;
    services.log.events.clear();
    click();
    // The outer pair comes from the click and the inner pair from the write. There are no gesture
    // or host lines, as a node property is not a host parameter.
    const std::vector<std::string> nested { "beginStateChange", "beginStateChange", "endStateChange", "endStateChange" };
    EXPECT_EQ (services.log.events, nested);
}

TEST_F (ButtonTest, RepeatedClicksToggleAndWriteButCallOnClickOnceWhenIgnored)
{
    for (const auto ignores : { true, false })
    {
        SCOPED_TRACE (ignores ? "ignoring repeated clicks" : "every click");
        node().setProperty (buttonModBypass, false, nullptr);
        TestButton b (&services);
        b.setVisible (true);
        b.attachToProperty (buttonEffectNode, buttonModBypass);
        b.ignoresRepeatedClicks = ignores;

        juce::Array<juce::var> written;
        int onClicks = 0, doubleClicks = 0;
        b.onClick = [&]
        { ++onClicks; };
        b.onDoubleClick = [&] (const juce::MouseEvent&)
        { ++doubleClicks; };
        // Set after attaching, so a sync caused by attaching is not recorded. Each entry is the
        // property as it stood when the button synced to it.
        b.onSyncedFromBinding = [&]
        { written.add (node()[buttonModBypass]); };

        // The first press takes the property from false to true and the second takes it back to
        // false, so a double click writes twice and ends where it began.
        b.mouseDown (pressButton (b, buttonLeft, 1));
        b.mouseUp (pressButton (b, {}, 1));
        b.mouseDown (pressButton (b, buttonLeft, 2));
        b.mouseDoubleClick (pressButton (b, buttonLeft, 2));
        b.mouseUp (pressButton (b, {}, 2));

        EXPECT_EQ (written, (juce::Array<juce::var> { true, false }));
        EXPECT_FALSE (b.getToggleState());
        // Only this count depends on the flag; the writes and the double-click callback are the
        // same in both rounds.
        EXPECT_EQ (onClicks, ignores ? 1 : 2);
        EXPECT_EQ (doubleClicks, 1);
        EXPECT_TRUE ((bool) b.onClick); // put back after the repeated click
    }
}

TEST_F (ButtonTest, RightAndCtrlCallbacksNeitherToggleNorWrite)
{
    button.attachToParameter (buttonRootNote);
    // Both bindings are attached, so a stray write would show in the parameter, the property or
    // the log.
    button.attachToProperty (buttonEffectNode, buttonModBypass);
    int right = 0, ctrl = 0, onClicks = 0;
    button.onRightClick = [&] (const juce::MouseEvent&)
    { ++right; };
    button.onCtrlClick = [&] (const juce::MouseEvent&)
    { ++ctrl; };
    button.onClick = [&]
    { ++onClicks; };
    services.log.events.clear();
    const auto before = root().getValue();

    // A press without a release is enough here, because the button toggles on the press, as the
    // next test shows.
    button.mouseDown (pressButton (button, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    button.mouseDown (pressButton (button, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));

    EXPECT_EQ (right, 1);
    EXPECT_EQ (ctrl, 1);
    EXPECT_EQ (onClicks, 0);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (root().getValue(), before);
    EXPECT_TRUE (services.log.events.empty());
    // A missing property and a false one both pass, as either leaves the button off.
    EXPECT_FALSE (node().hasProperty (buttonModBypass) && (bool) node()[buttonModBypass]);
}

TEST_F (ButtonTest, RightClickWithoutItsCallbackIsAnOrdinaryClick)
{
    button.mouseDown (pressButton (button, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_TRUE (button.getToggleState());
}

TEST_F (ButtonTest, AttachedParameterNamesTheButton)
{
    button.attachToParameter (buttonRootNote);
    EXPECT_EQ (button.getButtonText(), root().getInfo().name);
    // Without this, two empty names would satisfy the comparison above.
    EXPECT_FALSE (button.getButtonText().isEmpty());
}

TEST_F (ButtonTest, FixedSizeStyleKeepsTheButtonCentredOnItsGivenBounds)
{
    auto style = std::make_unique<FixedSizeStyle> (button, &services);
    auto& fixed = *style;
    button.installStyle (std::move (style));

    button.setBounds (100, 50, 60, 40);
    // The given bounds have their centre at (130, 70); half of 24 is 12, so the corner lands at
    // (130 - 12, 70 - 12) = (118, 58).
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (118, 58, 24, 24));
    EXPECT_EQ (fixed.resizedBounds, button.getBounds()); // the style's hook ran last

    // An odd size smaller than the style: 11 / 2 and 7 / 2 round down to the centre (5, 3), and
    // the button grows past the given bounds to keep its 24 pixels.
    button.setBounds (0, 0, 11, 7);
    EXPECT_EQ (button.getBounds().getCentre(), juce::Point<int> (5, 3));
    EXPECT_EQ (button.getBounds().getWidth(), 24);
}

TEST_F (ButtonTest, StyleIdZeroIsTheDefaultAndUnknownIdsKeepTheStyle)
{
    EXPECT_EQ (button.getStyleId(), 0);
    auto* first = &button.getStyle();
    EXPECT_NE (dynamic_cast<ZARBS_NeumorphicText*> (first), nullptr);

    button.setStyle (0);
    // Asking for the id already in use must keep the same object, or changes made to the style
    // would be lost.
    EXPECT_EQ (&button.getStyle(), first);

    // Marks this style object, so that the last check can tell it from a fresh one.
    first->offColour = 0xff000000;
    for (const auto id : { 41, -1 })
    {
        button.setStyle (id);
        // The unknown id is remembered although the style stays, which is why the later setStyle
        // (0) counts as a change and rebuilds.
        EXPECT_EQ (button.getStyleId(), id);
        EXPECT_EQ (&button.getStyle(), first);
    }

    // Back to 0 from another id: a fresh style, customisations gone.
    button.setStyle (0);
    // Compares the colour and not the address, since a new style could be allocated where the old
    // one was. The pointer first may no longer be valid here.
    EXPECT_EQ (button.getStyle().offColour, 0xffe4e4ebu);
}

TEST_F (ButtonTest, IconTakesTheRotationOfTheToggleState)
{
    button.iconRotationOn = 1.5f;
    button.iconRotationOff = -0.5f;
    // The button starts off, so turning it on first makes both calls real changes; JUCE does
    // nothing when the state is already the one asked for.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_FLOAT_EQ (button.getStyle().firstIcon.rotation, 1.5f);
    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_FLOAT_EQ (button.getStyle().firstIcon.rotation, -0.5f);
}
} // namespace
