/*
 * Lends the keyboard focus to the inner editor on a click and takes it back afterwards. mouseDown
 * serves two kinds of call, presses inside the field and, once registered on the desktop, presses
 * elsewhere, and tells them apart by the component the event started on. The three editor
 * callbacks share releaseFocus.
 */
#include "ui/controls/ZARTextEditor.h"

#include "constants/ZARFonts.h"

ZARTextEditor::ZARTextEditor (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , editor (juce::String())
{
    setBufferedToImage (true);
    shadow->setShadowEnabled (true, false);

    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xff6f788a));
    editor.setSelectAllWhenFocused (true);
    editor.setJustification (juce::Justification::centred);
    editor.setFont (ZARFonts::uiFont10());
    editor.setWantsKeyboardFocus (false);
    editor.setMultiLine (false);
    editor.addListener (this);
    editor.setIndents (0, 0);
    addAndMakeVisible (editor);

    // The editor covers the whole component, so its presses reach mouseDown only through listening
    // to nested children.
    addMouseListener (this, true);
}

ZARTextEditor::~ZARTextEditor()
{
    editor.removeListener (this);
    // Needed if the field dies between a click into it and the next click elsewhere: the desktop
    // would keep a dangling pointer.
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void ZARTextEditor::resized()
{
    editor.setBounds (getLocalBounds());

    juce::Path pill;
    pill.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), (float) getHeight() * 0.5f);
    shadow->setShadowShape (pill);
}

void ZARTextEditor::mouseDown (const juce::MouseEvent& event)
{
    if (event.originalComponent == &editor || editor.isParentOf (event.originalComponent))
    {
        // Listening on the desktop is how the next click anywhere else is heard.
        juce::Desktop::getInstance().addGlobalMouseListener (this);
        // The flag has been off since construction; it must be on before the editor can take the
        // focus.
        editor.setWantsKeyboardFocus (true);
        editor.grabKeyboardFocus();
        return;
    }

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    editor.setWantsKeyboardFocus (false);
    editor.giveAwayKeyboardFocus();
}

void ZARTextEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    releaseFocus();
}

void ZARTextEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    releaseFocus();
}

void ZARTextEditor::textEditorFocusLost (juce::TextEditor&)
{
    releaseFocus();
}

void ZARTextEditor::releaseFocus()
{
    // The global listener stays until the next click elsewhere takes it away.
    editor.setWantsKeyboardFocus (false);
    // Giving the focus away leads back here through textEditorFocusLost; this check ends that
    // second pass.
    if (editor.hasKeyboardFocus (true))
        editor.giveAwayKeyboardFocus();
}
