/*
 * Drives a text field in a real desktop window and checks when it holds the keyboard focus: not
 * before a click, with its whole text selected after one, and given up on Return, Escape, a click
 * elsewhere or a loss of focus. The fixture sets the field beside a plain component, clicks enter
 * through the window's peer, and the tests read both the focus and the editor's wish for it. The
 * message loop must run after the window is shown and after clicks, since part of the response
 * arrives later.
 */
#include "ui/controls/ZARTextEditor.h"

#include "support/MessageLoop.h"
#include "ui/kit/KitTestServices.h"

#include <gtest/gtest.h>

namespace
{
// A real click: the framework's own mouse dispatch, so the field hears it through its children and,
// once focused, through the desktop.
void clickAt (juce::Component& window, juce::Point<int> at)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The peer exists only once the window is on the desktop. A failed ASSERT leaves just this
    // helper, so the calling test would go on without a click.
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto now = juce::Time::getMillisecondCounter();
    const auto position = at.toFloat();
    peer->handleMouseEvent (source.getType(), position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
    // The release is the same event without the button flag, one millisecond later.
    peer->handleMouseEvent (source.getType(), position, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, now + 1);
    MessageLoop::runFor (10);
}

class TextEditorTest : public ::testing::Test
{
protected:
    TextEditorTest()
    {
        window.setSize (300, 100);
        window.addAndMakeVisible (field);
        window.addAndMakeVisible (elsewhere);
        field.setBounds (10, 10, 120, 24);
        elsewhere.setBounds (150, 10, 100, 40);
        // These 11 characters are the range (0, 11) the click test expects to be selected.
        field.editor.setText ("Preset name", false);
        window.addToDesktop (0);
        window.setVisible (true);
        MessageLoop::runFor (50);
    }

    ~TextEditorTest() override { window.removeFromDesktop(); }

    bool focused() const { return field.editor.hasKeyboardFocus (true); }

    // Focus moves through the window system: on a loaded machine it may take more than one pass.
    bool settlesFocused (bool wanted)
    {
        // Returns as soon as the focus matches and gives up after two seconds, so a slow machine
        // costs time but a wrong state still fails.
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (focused() != wanted && juce::Time::getMillisecondCounter() < deadline)
            MessageLoop::runFor (5);
        return focused() == wanted;
    }
    // Goes straight to the editor's key handler, so the key arrives whatever the window system
    // thinks is focused.
    void pressKey (const juce::KeyPress& key) { field.editor.keyPressed (key); }

    KitTestServices services;
    juce::Component window;
    ZARTextEditor field { &services };
    juce::Component elsewhere;
};

TEST_F (TextEditorTest, IsLeftOutOfTheFocusUntilClicked)
{
    EXPECT_FALSE (field.editor.getWantsKeyboardFocus());
    EXPECT_FALSE (field.editor.isMultiLine());
    EXPECT_EQ (field.editor.getBounds(), juce::Rectangle<int> (0, 0, 120, 24));
    EXPECT_EQ (field.editor.findColour (juce::TextEditor::textColourId), juce::Colour (0xff6f788a));
    EXPECT_EQ (field.editor.getJustificationType(), juce::Justification (juce::Justification::centred));

    // Traversal starts from a neighbour that does want the focus. Finding no next component also
    // passes: only landing on the editor is wrong.
    elsewhere.setWantsKeyboardFocus (true);
    window.setWantsKeyboardFocus (true);
    elsewhere.grabKeyboardFocus();
    juce::Component* next = nullptr;
    if (auto traverser = window.createKeyboardFocusTraverser())
        next = traverser->getNextComponent (&elsewhere);
    EXPECT_NE (next, &field.editor);
}

TEST_F (TextEditorTest, AClickFocusesAndSelectsAll)
{
    clickAt (window, { 40, 20 });

    EXPECT_TRUE (settlesFocused (true));
    EXPECT_TRUE (field.editor.getWantsKeyboardFocus());
    EXPECT_EQ (field.editor.getHighlightedRegion(), juce::Range<int> (0, 11));
}

TEST_F (TextEditorTest, ReturnAndEscapeGiveTheFocusAwayAndAClickTakesItAgain)
{
    for (const auto& key : { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey) })
    {
        clickAt (window, { 40, 20 });
        ASSERT_TRUE (settlesFocused (true));

        pressKey (key);
        EXPECT_TRUE (settlesFocused (false)) << key.getTextDescription();
        EXPECT_FALSE (field.editor.getWantsKeyboardFocus());
    }

    clickAt (window, { 40, 20 });
    EXPECT_TRUE (settlesFocused (true));
}

TEST_F (TextEditorTest, AClickElsewhereOrLosingTheFocusGivesItAway)
{
    clickAt (window, { 40, 20 });
    ASSERT_TRUE (focused());

    clickAt (window, { 200, 30 });
    EXPECT_FALSE (focused());
    EXPECT_FALSE (field.editor.getWantsKeyboardFocus());

    clickAt (window, { 40, 20 });
    ASSERT_TRUE (focused());
    // Until here this component did not want the focus, so the click on it above showed the field
    // letting go without a new owner.
    elsewhere.setWantsKeyboardFocus (true);
    elsewhere.grabKeyboardFocus();
    EXPECT_FALSE (focused());
    MessageLoop::runFor (10); // the editor tells its listeners of the loss asynchronously
    EXPECT_FALSE (field.editor.getWantsKeyboardFocus());
}
} // namespace
