/*
 * Exercises a slider that shows its value as plain text and swaps to an edit field on a click,
 * bound to a parameter, to a node property or to nothing. The fixture puts it in a real window and
 * hands it mouse events in the name of its inner slider; only the drag test also feeds the slider
 * itself. Results are read from the parameter or property, from the ordered log of host calls, and
 * from the painted image, which must equal the same text drawn by hand. A click on a bound readout
 * has to open the editor before text can be typed and committed.
 */
#include "ui/controls/ZARValueReadoutSlider.h"

#include "constants/ZARConstants.h"
#include "constants/ZARFonts.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "support/MessageLoop.h"
#include "support/ZARScriptedMenus.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARParameterPopupMenu.h"
#include "ui/controls/modulation/ZARModulationContainer.h"
#include "ui/kit/KitTestImages.h"

#include <gtest/gtest.h>

namespace
{
// A parameter's index is also the number in its logged host calls, so the voices appear as "begin
// 3", "host 3" and "end 3".
constexpr int readoutEffectNode = 3, readoutNumVoices = 3, readoutFrequency = 5;
const juce::Identifier& readoutLimiterMode = ZARVeloxenNodeProperties::outputLimiterMode;
const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys readoutRightButton { juce::ModifierKeys::rightButtonModifier };

using Items = std::vector<std::pair<int, juce::String>>;

// An event as the readout hears it from its slider, the child under the mouse.
juce::MouseEvent readoutEventOn (juce::Component& c, juce::ModifierKeys mods, int clicks = 1, bool dragged = false, juce::Point<float> at = { 50.0f, 30.0f })
{
    // Both component fields name the slider although the readout receives the event, as happens
    // with a listener on child components. The click count is what separates a single from a
    // double click.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, clicks, dragged };
}

// In a window on the virtual display, where the edit field can take the keyboard focus.
class ValueReadoutSliderTest : public ::testing::Test
{
protected:
    ValueReadoutSliderTest()
    {
        node().removeProperty (readoutLimiterMode, nullptr);
        // Runs before a derived fixture attaches the readout, so a bound test starts from a known
        // value of 2.
        voices().setPlainValue (2.0f);
        readout.setBounds (0, 0, 100, 60);
        window.setBounds (50, 50, 100, 60);
        window.addAndMakeVisible (readout);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~ValueReadoutSliderTest() override
    {
        // An editor still open is closed with its text discarded, while its window is still there,
        // so tearing down commits nothing.
        readout.getEditLabel().hideEditor (true);
        window.removeFromDesktop();
    }

    ZARParameter& voices() { return services.parameter (readoutNumVoices); }
    juce::ValueTree& node() { return services.effectNodeState(); }
    juce::Slider& slider() { return readout.getSlider(); }
    ZARLabel& label() { return readout.getEditLabel(); }
    // The label and the slider take turns. Each of these two checks demands all three conditions,
    // so a half-finished swap satisfies neither of them.
    bool editing() { return label().isVisible() && label().isBeingEdited() && ! slider().isVisible(); }
    bool reading() { return ! label().isVisible() && ! label().isBeingEdited() && slider().isVisible(); }

    // A press and release on the slider as the readout, listening to its children, hears them.
    void click (int clicks = 1, juce::ModifierKeys mods = leftButton)
    {
        // The slider itself is not told of the press, so a click sent this way cannot start a drag
        // of the value.
        readout.mouseDown (readoutEventOn (slider(), mods, clicks));
        readout.mouseUp (readoutEventOn (slider(), mods, clicks));
    }

    void doubleClick()
    {
        click (1);
        click (2);
    }

    void typeAndCommit (const juce::String& text)
    {
        // Opens the editor with a click, replaces its text without a change message, then closes
        // it with false, which keeps the text. Posted messages are run last, so that work put off
        // by the commit is done before the caller looks.
        click();
        auto* editor = label().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);
        label().hideEditor (false);
        MessageLoop::runPostedMessages();
    }

    // What the readout shows, and the same text drawn by hand in its font and colour.
    // Painted by its parent, as on screen: through the readout's cached image.
    juce::Image shown() { return window.createComponentSnapshot (readout.getBounds(), true, 1.0f); }
    juce::Image drawn (const juce::String& text)
    {
        auto image = makeCanvas (100, 60);
        juce::Graphics g (image);
        // Font and colour are taken at the time of the call, so the expected picture follows a
        // changed font or the dimmed hover colour.
        auto& lookAndFeel = readout.getReadoutLookAndFeel();
        juce::AttributedString attributed;
        attributed.append (text, lookAndFeel.font, lookAndFeel.textColour);
        attributed.setJustification (juce::Justification::centred);
        attributed.draw (g, { 0.0f, 0.0f, 100.0f, 60.0f });
        return image;
    }
    // The readout is cached as an image: without repaintFirst it shows only what it repainted itself.
    void expectShows (const juce::String& text, bool repaintFirst = true)
    {
        if (repaintFirst)
            readout.repaint();
        const auto actual = shown();
        const auto expected = drawn (text);
        int different = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                different += actual.getPixelAt (x, y) != expected.getPixelAt (x, y);
        // The comparison is exact, with no tolerance, over all 6000 pixels.
        EXPECT_EQ (different, 0) << text;
        // Two blank images would also be equal, so more than ten pixels must really be inked.
        EXPECT_GT (countPixelsOtherThan (actual, actual.getBounds(), juce::Colour (0x00000000)), 10) << "some ink";
    }

    juce::String voicesText (float plain) { return voices().getCurrentMapping().valueToText (plain, true); }

    // Members are destroyed in reverse order: the window goes first and lets go of its child, then
    // the readout, while the services it points to still exist.
    ControlTestServices services;
    ZARScriptedMenus menus;
    ZARValueReadoutSlider readout { &services };
    juce::Component window;
};

class BoundReadoutTest : public ValueReadoutSliderTest
{
protected:
    BoundReadoutTest()
    {
        readout.getReadoutLookAndFeel().font = ZARFonts::uiFont40();
        readout.attachToParameter (readoutNumVoices);
        // Cleared after attaching, so each test's log starts empty and holds only its own
        // gestures.
        services.log.events.clear();
    }
};
} // namespace

TEST_F (BoundReadoutTest, TakesTheParametersNameRangeTextAndValue)
{
    EXPECT_EQ (readout.getName(), "Voices");
    EXPECT_EQ (slider().getMinimum(), 1.0);
    EXPECT_EQ (slider().getMaximum(), 8.0);
    EXPECT_EQ (slider().getInterval(), 1.0);
    EXPECT_EQ (slider().getValue(), 2.0);
    EXPECT_EQ (slider().getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_TRUE (reading());
    expectShows (voicesText (2.0f));

    // The slider is read right after the change, without running the message loop, so the readout
    // must follow the parameter at once.
    voices().setPlainValueNotifyingHost (5.0f);
    EXPECT_EQ (slider().getValue(), 5.0);
    expectShows (voicesText (5.0f));
}

TEST_F (BoundReadoutTest, AClickOpensTheEditorWithTheValueSelected)
{
    click();
    ASSERT_TRUE (editing());
    auto* editor = label().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), voicesText (2.0f));
    // The whole text is selected, so the first key typed replaces the old value.
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), editor->getText().length());
    EXPECT_EQ (editor->getJustificationType(), juce::Justification (juce::Justification::centred));
    // Opening the editor must not start a host gesture; one belongs only to a written value.
    EXPECT_TRUE (services.log.events.empty());

    click(); // a second single click while editing changes nothing
    EXPECT_TRUE (editing());
}

TEST_F (BoundReadoutTest, ADoubleClickClosesTheEditorUnsavedAndResetsInOneHostGesture)
{
    // The three candidates differ: 6 before, 7 typed and 2 as the default. The final 2 can
    // therefore come only from the reset.
    voices().setPlainValueNotifyingHost (6.0f);
    services.log.events.clear();

    click (1);
    ASSERT_TRUE (editing());
    label().getCurrentTextEditor()->setText ("7", false);
    // The first click has already opened the editor, so the second must close it, drop the typed 7
    // and then reset. Had the 7 been committed, the log would hold more than this one gesture.
    click (2);

    EXPECT_TRUE (reading());
    const auto defaultValue = voices().getDefaultValue();
    EXPECT_FLOAT_EQ (voices().getValue(), defaultValue);
    EXPECT_FLOAT_EQ (voices().getPlainValue(), 2.0f) << "the typed 7 was discarded";
    const std::vector<std::string> oneGesture { "begin 3", "host 3 " + juce::String (defaultValue, 3).toStdString(), "end 3" };
    EXPECT_EQ (services.log.events, oneGesture);
    EXPECT_EQ (slider().getValue(), 2.0);
}

TEST_F (BoundReadoutTest, ADragMovesTheValueInOneGestureAndNeverOpensTheEditor)
{
    auto& s = slider();
    // The slider gets each press and release before the readout, the order in which a component
    // and then its listeners hear them. Without the slider's own events the value would not move.
    s.mouseDown (readoutEventOn (s, leftButton));
    readout.mouseDown (readoutEventOn (s, leftButton));
    // Runs from 25 to -100 in steps of 5, which is 26 drag events. The y axis points down, so
    // falling values mean an upward drag.
    for (float y = 25.0f; y >= -100.0f; y -= 5.0f)
        s.mouseDrag (readoutEventOn (s, leftButton, 1, true, { 50.0f, y }));
    s.mouseUp (readoutEventOn (s, leftButton, 1, true, { 50.0f, -100.0f }));
    // The release is marked as dragged, which sets it apart from a click, so the editor must stay
    // closed.
    readout.mouseUp (readoutEventOn (s, leftButton, 1, true, { 50.0f, -100.0f }));

    EXPECT_TRUE (reading());
    EXPECT_GT (voices().getPlainValue(), 2.0f) << "moving up raises the value";
    ASSERT_GE (services.log.events.size(), 3u);
    EXPECT_EQ (services.log.events.front(), "begin 3");
    EXPECT_EQ (services.log.events.back(), "end 3");
    // Together with the first and last entries this shows one gesture around the whole drag, not
    // one for each mouse move.
    EXPECT_EQ (services.log.count ("begin 3"), 1);
}

TEST_F (BoundReadoutTest, TypedValuesAreClampedToTheRangeAndWrittenInAGesture)
{
    typeAndCommit ("99");
    EXPECT_TRUE (reading());
    EXPECT_FLOAT_EQ (voices().getPlainValue(), 8.0f);
    // The typed 99 is cut to 8, the top of the range 1 to 8, which is 1.000 when normalised.
    const std::vector<std::string> oneGesture { "begin 3", "host 3 1.000", "end 3" };
    EXPECT_EQ (services.log.events, oneGesture);

    typeAndCommit ("4");
    EXPECT_FLOAT_EQ (voices().getPlainValue(), 4.0f);

    // Unparsable text gives whatever the conversion makes of it, kept inside the range.
    const auto converted = voices().getCurrentMapping().textToValue ("many");
    typeAndCommit ("many");
    EXPECT_FLOAT_EQ (voices().getPlainValue(), juce::jlimit (1.0f, 8.0f, converted));

    // The text it held before is taken again once the value moved away from it.
    voices().setPlainValueNotifyingHost (6.0f);
    typeAndCommit ("4");
    EXPECT_FLOAT_EQ (voices().getPlainValue(), 4.0f);
}

TEST_F (BoundReadoutTest, LockBracketsFollowTheSessionLock)
{
    const auto id = ZARVeloxenParameterIDs[readoutNumVoices];
    expectShows (voicesText (2.0f));
    services.session().setParameterLocked (id, true);
    // No repaint is requested here, so the brackets appear only if the readout redraws itself when
    // the lock changes. The check before it has filled the cached image with the unlocked text.
    expectShows ("[" + voicesText (2.0f) + "]", false);

    services.session().setParameterLocked (id, false);
    expectShows (voicesText (2.0f), false);

    // Switches off only the marking: the parameter is still locked, but its text stays bare.
    readout.getReadoutLookAndFeel().marksLockedValues = false;
    services.session().setParameterLocked (id, true);
    expectShows (voicesText (2.0f));
}

TEST_F (BoundReadoutTest, HoverDimsTheTextUntilTheMouseLeavesOrPresses)
{
    auto& lookAndFeel = readout.getReadoutLookAndFeel();
    // For example, 0xe4 is 228, and 228 / 1.4 = 162.9 is cut to 162, which is 0xa2.
    const auto dimmed = juce::Colour (0xffa2a2a7); // 0xe4e4eb with each channel divided by 1.4, truncated

    readout.mouseEnter (readoutEventOn (slider(), {}));
    EXPECT_EQ (lookAndFeel.textColour, dimmed);
    EXPECT_EQ (slider().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    expectColourNear (mostOpaqueIn (shown(), { 0, 0, 100, 60 }), dimmed, "hovered text", 1);

    // The press restores the base colour although the mouse has not left.
    readout.mouseDown (readoutEventOn (slider(), leftButton));
    EXPECT_EQ (lookAndFeel.textColour, lookAndFeel.baseTextColour);

    readout.mouseEnter (readoutEventOn (slider(), {}));
    readout.mouseExit (readoutEventOn (slider(), {}));
    EXPECT_EQ (lookAndFeel.textColour, lookAndFeel.baseTextColour);

    readout.setEnabled (false);
    // On a disabled readout entering has no effect on the colour, and the cursor is the normal one
    // instead of the up-down arrow.
    readout.mouseEnter (readoutEventOn (slider(), {}));
    EXPECT_EQ (lookAndFeel.textColour, lookAndFeel.baseTextColour);
    EXPECT_EQ (slider().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (BoundReadoutTest, ADisabledReadoutIgnoresClicks)
{
    // Disables the window and not the readout, which must respect a disabled parent too.
    window.setEnabled (false);
    click();
    EXPECT_TRUE (reading());
    click (1, readoutRightButton);
    EXPECT_FALSE (menus.hasPending());
    // A double click on an enabled readout would reset the value and log a gesture, so the empty
    // log shows that the reset is blocked as well.
    click (2);
    EXPECT_TRUE (services.log.events.empty());
}

TEST_F (BoundReadoutTest, RightClickShowsTheSharedParameterMenu)
{
    // The parameter base and the property base each have a flag of this name, so the base must be
    // spelled out to pick the right one.
    readout.ZARParameterControlBase::offersLockItem = true;
    readout.mouseDown (readoutEventOn (slider(), readoutRightButton, 1, false, { 30.0f, 20.0f }));
    ASSERT_TRUE (menus.hasPending());
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Reset" }, { 3, "Lock" } }));
    EXPECT_TRUE (reading()) << "the release of a right click opens nothing";

    menus.choose (ZARParameterPopupMenu::lockItemId);
    EXPECT_TRUE (services.session().isParameterLocked (ZARVeloxenParameterIDs[readoutNumVoices]));
    expectShows ("[" + voicesText (2.0f) + "]");
}

TEST_F (ValueReadoutSliderTest, RightClickOnAPropertyOffersItsLock)
{
    readout.ZARValueTreeControlBase::offersLockItem = true;
    readout.attachToProperty (readoutEffectNode, readoutLimiterMode);

    readout.mouseDown (readoutEventOn (slider(), readoutRightButton));
    ASSERT_TRUE (menus.hasPending());
    // A property has no reset item, so id 2 means Lock here, while in the parameter menu it means
    // Reset and Lock is 3.
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Lock" } }));
    menus.choose (2);
    EXPECT_TRUE (services.session().isPropertyLocked (readoutEffectNode, readoutLimiterMode));
    // The fixture removed the property, and a missing one is shown as 0; the brackets come from
    // the lock.
    expectShows ("[0]");

    readout.mouseDown (readoutEventOn (slider(), readoutRightButton));
    // The item keeps its id and only its text changes, so the same choice now takes the lock off.
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Unlock" } }));
    menus.choose (2);
    EXPECT_FALSE (services.session().isPropertyLocked (readoutEffectNode, readoutLimiterMode));
    expectShows ("0");
}

TEST_F (ValueReadoutSliderTest, APropertyBindingShowsAndWritesTheProperty)
{
    // The range is set by hand and must outlast the attaching: a later property value of 12
    // reaches the slider as 10.
    slider().setRange (0.0, 10.0, 1.0);
    node().setProperty (readoutLimiterMode, 3, nullptr);
    readout.attachToProperty (readoutEffectNode, readoutLimiterMode);
    EXPECT_EQ (slider().getValue(), 3.0);

    typeAndCommit ("7");
    EXPECT_EQ (node()[readoutLimiterMode], juce::var (7.0));

    node().setProperty (readoutLimiterMode, 12, nullptr);
    EXPECT_EQ (slider().getValue(), 10.0) << "the slider keeps to its range";
    // Neither the typed value nor the outside changes reach the host log, since a property is not
    // a host parameter.
    EXPECT_TRUE (services.log.events.empty());
}

TEST_F (ValueReadoutSliderTest, FollowsAMappingChangeAndLaysTheModulationLayerOnlyOverModulatableParameters)
{
    auto& frequencyParameter = services.parameter (readoutFrequency);
    // Picks the first mapping before attaching, so the range starts at 20 to 20000 and the later
    // switch is a real change.
    frequencyParameter.setCurrentMappingSkipModel (0);
    readout.attachToParameter (readoutFrequency);
    EXPECT_EQ (readout.getName(), "Frequency");
    EXPECT_EQ (slider().getMinimum(), 20.0);
    EXPECT_EQ (slider().getMaximum(), 20000.0);

    auto& container = readout.getModulationContainer();
    EXPECT_EQ (container.getParentComponent(), &readout);
    // The last child is painted above the others, so the layer covers both the slider and the
    // label.
    EXPECT_EQ (readout.getIndexOfChildComponent (&container), readout.getNumChildComponents() - 1) << "on top";
    EXPECT_EQ (container.getBounds(), readout.getLocalBounds());
    EXPECT_TRUE (container.isVisible());

    // The readout is not attached again: it must take over the new range from the parameter's own
    // change.
    frequencyParameter.setCurrentMappingSkipModel (1);
    EXPECT_EQ (slider().getMinimum(), 0.0);
    EXPECT_EQ (slider().getMaximum(), 127.0);
    const auto& notes = frequencyParameter.getCurrentMapping();
    // The expected text is built from the slider's present value, because the same parameter
    // position has another plain value under the new mapping.
    expectShows (notes.valueToText ((float) slider().getValue(), true));

    // Moving to a parameter without modulation must take the layer out of the readout again, not
    // just hide it.
    readout.attachToParameter (readoutNumVoices);
    EXPECT_EQ (container.getParentComponent(), nullptr);
}

TEST_F (ValueReadoutSliderTest, UnboundItShowsItsOwnValueWithTheDefaultText)
{
    // An interval of 0 leaves the slider without steps, so 0.5 is kept as it is. Whole numbers are
    // shown without decimals.
    slider().setRange (0.0, 10.0, 0.0);
    slider().setValue (0.5);
    expectShows ("0.5");
    slider().setValue (2.0);
    expectShows ("2");
    EXPECT_EQ (readout.getModulationContainer().getParentComponent(), nullptr);
}
