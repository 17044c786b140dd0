/*
 * Checks a round button that steps through the states 0, 1 and 2 on each press, with the state
 * held by a parameter, by a node property or, when unbound, by the button itself. Presses are
 * hand-made mouse events passed straight to the button, after which the tests compare its state,
 * the stored value and the log of host calls. The drawing tests call paint on a blank canvas and
 * compare single pixels with computed gradient colours. The fixture owns the node, the parameter
 * and the log, so a button created inside a test is destroyed before them.
 */
#include "ui/controls/ZARThreeStateButton.h"

#include "constants/ZARConstants.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/kit/KitTestImages.h"
#include "ui/kit/KitTestShadows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int threeStateEffectNode = 3, threeStateInputGain = 0; // InputGain: plain -60..12 dB, continuous
const juce::Identifier& threeStateLimiterMode = ZARVeloxenNodeProperties::outputLimiterMode;

// A 10 x 10 red square: its pixels show whether the icon was drawn and in which colour.
const char squareIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";

// Replaces the hover query with a plain flag, so a test can show the hovered look without moving a
// real mouse.
class ThreeStateTestButton : public ZARThreeStateButton
{
public:
    using ZARThreeStateButton::ZARThreeStateButton;
    bool hovered = false;

protected:
    bool isHovered() const override { return hovered; }
};

// Builds a single, undragged press at (12, 12), the middle of the 24 pixel button. As it is handed
// to mouseDown directly, no window is needed.
juce::MouseEvent pressThreeState (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 12.0f, 12.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

class ThreeStateButtonTest : public ::testing::Test
{
protected:
    // Starts each test with the property missing, which the button must read as state 0.
    ThreeStateButtonTest() { node().removeProperty (threeStateLimiterMode, nullptr); }

    juce::ValueTree& node() { return services.effectNodeState(); }
    ZARParameter& gain() { return services.parameter (threeStateInputGain); }

    // Calls the button's own paint, bypassing its cached image, so a changed property or hover
    // flag shows up without a repaint request.
    juce::Image render (ZARThreeStateButton& button)
    {
        auto image = makeCanvas (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        button.paint (g);
        return image;
    }

    ControlTestServices services;
};

enum class ThreeStateBinding
{
    none,
    parameter,
    property,
    both
};

// One press with its state before and after. The written state is the shown one plus 1, or 0 once
// that would exceed 2: 1 gives 2, while 2 and 5 both give 0. There is no lower limit, so -3 gives
// -2.
struct PressCase
{
    const char* name;
    ThreeStateBinding binding;
    float plain;      // the parameter's plain value
    juce::var stored; // the property, void for none
    int shown;        // the state read before the press
    int written;      // the state the press writes
};
} // namespace

TEST_F (ThreeStateButtonTest, ShowsTheStateOfItsBindingAndWritesTheNextOneBack)
{
    const PressCase cases[] {
        { "parameter 1.9 reads as 1", ThreeStateBinding::parameter, 1.9f, {}, 1, 2 },
        { "parameter 2 wraps to 0", ThreeStateBinding::parameter, 2.0f, {}, 2, 0 },
        { "parameter -3.5 truncates toward zero", ThreeStateBinding::parameter, -3.5f, {}, -3, -2 },
        { "missing property reads as 0", ThreeStateBinding::property, 0.0f, {}, 0, 1 },
        { "property 1", ThreeStateBinding::property, 0.0f, 1, 1, 2 },
        { "property 2 wraps to 0", ThreeStateBinding::property, 0.0f, 2, 2, 0 },
        { "property 5, above the cycle, goes to 0", ThreeStateBinding::property, 0.0f, 5, 5, 0 },
        { "the parameter wins over the property", ThreeStateBinding::both, 1.0f, 2, 1, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both stores are reset for every case, even the one not bound, so that nothing is carried
        // over from the case before.
        gain().setPlainValue (c.plain);
        node().removeProperty (threeStateLimiterMode, nullptr);
        if (! c.stored.isVoid())
            node().setProperty (threeStateLimiterMode, c.stored, nullptr);

        ThreeStateTestButton button (&services);
        // With both bindings the property is attached first and the parameter second, and the
        // parameter decides the state.
        if (c.binding == ThreeStateBinding::property || c.binding == ThreeStateBinding::both)
            button.attachToProperty (threeStateEffectNode, threeStateLimiterMode);
        if (c.binding == ThreeStateBinding::parameter || c.binding == ThreeStateBinding::both)
            button.attachToParameter (threeStateInputGain);
        EXPECT_EQ (button.getState(), c.shown);

        // Cleared after attaching, so the log holds only what the press causes.
        services.log.events.clear();
        button.mouseDown (pressThreeState (button));

        if (c.binding == ThreeStateBinding::property)
        {
            EXPECT_EQ (node()[threeStateLimiterMode], juce::var (c.written));
            EXPECT_TRUE (services.log.events.empty());
        }
        else
        {
            // The state is a plain value, while the parameter and the host log hold it normalised
            // to 0..1, hence the conversion through the current mapping. The log rounds it to
            // three decimals.
            const auto normalised = (float) gain().getCurrentMapping().range.convertTo0to1 ((double) c.written);
            EXPECT_FLOAT_EQ (gain().getValue(), normalised);
            const std::vector<std::string> oneGesture { "begin 0", "host 0 " + juce::String (normalised, 3).toStdString(), "end 0" };
            EXPECT_EQ (services.log.events, oneGesture);
            // For a case bound to the parameter alone the stored value is void, so this also
            // proves that the press did not create the property.
            EXPECT_EQ (node()[threeStateLimiterMode], c.stored) << "the property is left alone";
        }
        EXPECT_EQ (button.getState(), c.written);
    }
}

TEST_F (ThreeStateButtonTest, UnboundItKeepsTheStateItselfFromZero)
{
    ThreeStateTestButton button (&services);
    EXPECT_EQ (button.getState(), 0);
    std::vector<int> states;
    for (int i = 0; i < 4; ++i)
    {
        // The event carries no button flag at all and still counts as a press. Four presses cover
        // a full cycle and the first step of the next.
        button.mouseDown (pressThreeState (button, {}));
        states.push_back (button.getState());
    }
    EXPECT_EQ (states, (std::vector<int> { 1, 2, 0, 1 }));
    EXPECT_TRUE (services.log.events.empty());
}

TEST_F (ThreeStateButtonTest, PressesOnADisabledButtonOrInsideADisabledParentAreIgnored)
{
    ThreeStateTestButton button (&services);
    button.attachToProperty (threeStateEffectNode, threeStateLimiterMode);
    // Set after attaching: the last press below writes 2, so the button works from the property's
    // present value and not from the one it found when attached.
    node().setProperty (threeStateLimiterMode, 1, nullptr);

    button.setEnabled (false);
    button.mouseDown (pressThreeState (button));
    EXPECT_EQ (node()[threeStateLimiterMode], juce::var (1));

    juce::Component parent;
    parent.addAndMakeVisible (button);
    // The button itself is enabled again, so only the parent can be what blocks the next press.
    button.setEnabled (true);
    parent.setEnabled (false);
    button.mouseDown (pressThreeState (button));
    EXPECT_EQ (node()[threeStateLimiterMode], juce::var (1));

    parent.setEnabled (true);
    button.mouseDown (pressThreeState (button));
    EXPECT_EQ (node()[threeStateLimiterMode], juce::var (2));
}

TEST_F (ThreeStateButtonTest, IsARound24PixelButtonWhoseOutlineTheShadowFollows)
{
    juce::Component parent;
    ThreeStateTestButton button (&services);
    parent.addAndMakeVisible (button);
    EXPECT_EQ (button.getWidth(), 24);
    EXPECT_EQ (button.getHeight(), 24);
    EXPECT_FALSE (button.isOpaque());
    EXPECT_NE (button.getCachedComponentImage(), nullptr);

    button.setSize (30, 20);
    // The outline lies half a pixel inside each edge and follows a new size: 30 x 20 gives 29 x 19
    // starting at (0.5, 0.5).
    EXPECT_EQ (button.getOutline().getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 29.0f, 19.0f));

    const auto* shadow = findShadowOf (button);
    ASSERT_NE (shadow, nullptr);
    EXPECT_TRUE (shadow->isShadowEnabled());
    EXPECT_EQ (shadow->getShadowType(), 20);
}

TEST_F (ThreeStateButtonTest, FillAndOutlineFollowTheStateAndTheHover)
{
    // Hovering changes only the outline, so the two rows of a state share their fill colours.
    // Where both ends of a gradient are equal, the colour is flat.
    struct Look
    {
        int state;
        bool hovered;
        juce::uint32 fillFrom, fillTo, outlineFrom, outlineTo;
    };
    const Look looks[] {
        { 0, false, 0xff353d47, 0xff282c33, 0xff1c1f24, 0xff1c1f24 },
        { 0, true, 0xff353d47, 0xff282c33, 0xff8d7aff, 0xff8d7aff },
        { 1, false, 0xff665cea, 0xff8d7aff, 0xff8d7aff, 0xff541daa },
        { 1, true, 0xff665cea, 0xff8d7aff, 0xffa68bfa, 0xffa68bfa },
        { 2, false, 0xffff4647, 0xffffa42e, 0xffffa42e, 0xffff4647 },
        { 2, true, 0xffff4647, 0xffffa42e, 0xffff4647, 0xffff4647 },
    };

    ThreeStateTestButton button (&services);
    button.attachToProperty (threeStateEffectNode, threeStateLimiterMode);
    for (const auto& look : looks)
    {
        const auto where = "state " + std::to_string (look.state) + (look.hovered ? " hovered" : "");
        // One button serves all rows. It is steered only through the property and the hover flag,
        // so each look must replace the one before completely.
        node().setProperty (threeStateLimiterMode, look.state, nullptr);
        button.hovered = look.hovered;
        const auto image = render (button);

        // Both gradients run from (1, 1) to (22, 22): a pixel centre (x, y) sits at (x + y - 1) / 42.
        const auto along = [] (juce::uint32 from, juce::uint32 to, float x, float y)
        { return juce::Colour (from).interpolatedWith (juce::Colour (to), (x + 0.5f + y + 0.5f - 2.0f) / 42.0f); };
        // Pixel (12, 12) lies (12.5 + 12.5 - 2) / 42 = 23/42 along the gradient and (17, 8) lies
        // 24/42 along, nearly the same place although they are well apart.
        expectColourNear (image.getPixelAt (12, 12), along (look.fillFrom, look.fillTo, 12, 12), where + ": fill", 2);
        expectColourNear (image.getPixelAt (17, 8), along (look.fillFrom, look.fillTo, 17, 8), where + ": fill", 2);
        // Here the circle touches the left and right edges of the button. The two pixels sit 11/42
        // and 33/42 along, so swapped gradient ends would show.
        expectColourNear (image.getPixelAt (0, 12), along (look.outlineFrom, look.outlineTo, 0, 12), where + ": left outline", 8);
        expectColourNear (image.getPixelAt (23, 11), along (look.outlineFrom, look.outlineTo, 23, 11), where + ": right outline", 8);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << where << ": outside the circle";
    }

    // Hovering shows, it does not press.
    EXPECT_EQ (button.getState(), 2);
}

TEST_F (ThreeStateButtonTest, IconIsDrawnLightOverTheFillAndAloneInItsOwnColourOutsideTheCycle)
{
    ThreeStateTestButton button (&services);
    button.attachToProperty (threeStateEffectNode, threeStateLimiterMode);
    // The length comes from strlen because sizeof would count the terminating zero as part of the
    // SVG data.
    button.icon = ZARSVGIcon (squareIcon, std::strlen (squareIcon));

    // State 5 has no look of its own: the fill and the outline are left out and the icon keeps its
    // red.
    node().setProperty (threeStateLimiterMode, 5, nullptr);
    auto image = render (button);
    expectColourNear (image.getPixelAt (12, 12), juce::Colour (0xffff0000), "the icon as it is", 1);
    EXPECT_EQ (image.getPixelAt (12, 4).getAlpha(), 0) << "no fill";
    EXPECT_EQ (image.getPixelAt (0, 12).getAlpha(), 0) << "no outline";

    node().setProperty (threeStateLimiterMode, 1, nullptr);
    image = render (button);
    expectColourNear (image.getPixelAt (12, 12), juce::Colour (0xfff2f2f5), "the icon, recoloured", 1);
    // A 10 pixel icon centred in 24 pixels covers 7 to 17 both ways, so (8, 8) is just inside its
    // corner and (12, 4) is above it. The fill at (12, 4) lies (12.5 + 4.5 - 2) / 42 = 15/42
    // along.
    expectColourNear (image.getPixelAt (8, 8), juce::Colour (0xfff2f2f5), "its natural size, centred", 1);
    expectColourNear (image.getPixelAt (12, 4), juce::Colour (0xff665cea).interpolatedWith (juce::Colour (0xff8d7aff), 15.0f / 42.0f), "fill around it", 2);
}

TEST_F (ThreeStateButtonTest, AButtonWithoutSizeDrawsNoShape)
{
    ThreeStateTestButton button (&services);
    button.setSize (0, 0);
    EXPECT_TRUE (button.getOutline().getBounds().isEmpty());
    // The canvas is larger than the empty button, so a stray fill or line would have somewhere to
    // show.
    auto image = makeCanvas (4, 4);
    juce::Graphics g (image);
    button.paint (g);
    EXPECT_EQ (countPixelsOtherThan (image, image.getBounds(), juce::Colour (0x00000000)), 0);
}
