/*
 * Draws a label whose text can carry a coloured prefix, lose unwanted parts, darken under the
 * mouse and show square brackets while the value its parent dropdown is bound to is locked.
 * Painting and layoutLabelText take the same path: prepareText settles the string and colour, then
 * buildText turns them into styled text. While the label is edited it paints no text of its own;
 * the nested look-and-feel draws the editor's background and caret, and resized styles and places
 * the editor.
 */
#include "ui/kit/ZARLabel.h"

#include "constants/ZARFonts.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "ui/kit/ZARDrawingHelpers.h"
#include "ui/kit/ZARDropdownBaseInterface.h"
#include "ui/kit/ZARGlyphText.h"

ZARLabel::ZARLabelLookAndFeel::ZARLabelLookAndFeel (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
}

ZARLabel::ZARLabelLookAndFeel::~ZARLabelLookAndFeel() = default;

void ZARLabel::ZARLabelLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    if (! drawEditorBackground)
        return;

    g.setColour (juce::Colour (0xff282c33));
    editorShadow.setShadowType (16);

    // Half the height makes the ends full semicircles: a 20-pixel-high editor gets a radius of 10.
    const auto cornerSize = useFixedEditorCorner ? (float) editorCornerSize : 0.5f * (float) height;
    juce::Path pill;
    pill.addRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

    g.fillPath (pill);
    // Drawn after the fill, since the opaque fill would otherwise cover any shadow inside the
    // pill.
    editorShadow.draw (g, { 0, 0, width, height }, pill);
}

// Left empty to suppress the framework's default outline.
void ZARLabel::ZARLabelLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

juce::CaretComponent* ZARLabel::ZARLabelLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The text editor that asks for the caret takes ownership of it.
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffc9c9d2));
    return caret;
}

ZARLabel::ZARLabel (ZARProcessorInterface* processorInterface)
    : juce::Label ({}, {})
    , ZARProcessorAccess (processorInterface)
    , labelLookAndFeel (processorInterface)
{
    labelLookAndFeel.setColour (juce::TextEditor::textColourId, juce::Colour (0xff6f788a));
    // With a transparent highlight and equal text colours, selected text looks the same as the
    // rest.
    labelLookAndFeel.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x00000000));
    labelLookAndFeel.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xff6f788a));

    // The label is redrawn from a cached image, so a change in how it looks shows only after a
    // repaint.
    setBufferedToImage (true);
    setFont (ZARFonts::uiFont10());
    setJustificationType (juce::Justification::centred);
    setLookAndFeel (&labelLookAndFeel);
}

ZARLabel::~ZARLabel()
{
    // The member look-and-feel dies after this body: nothing may still be using it then.
    setLookAndFeel (nullptr);
}

juce::String ZARLabel::prepareText (juce::Colour& colour)
{
    auto text = getText();

    // Parts are matched case-sensitively against the original text, so this has to come before
    // upper-casing. Removing "Hz" from "440 Hz" leaves "440" once trimmed, and a lock then makes
    // it "[440]". Without any parts the text is not trimmed.
    for (const auto& part : textsToRemove)
        text = text.replace (part, {}).trim();

    if (isBoundValueLocked())
        text = "[" + text + "]";

    colour = textColour;
    if (darkenOnHover && isEnabled() && isHovered())
        colour = darkenedForHover (colour);

    if (showUpperCase)
    {
        // The prefix is changed in the member itself, while the text is only a local copy, so
        // getText still returns the original case.
        prefixText = prefixText.toUpperCase();
        text = text.toUpperCase();
    }

    return text;
}

bool ZARLabel::isBoundValueLocked() const
{
    // Only the direct parent counts; a label placed anywhere else never shows brackets.
    const auto* dropdown = dynamic_cast<const ZARDropdownBaseInterface*> (getParentComponent());
    if (dropdown == nullptr || ! dropdown->opensMenuOnRightClick)
        return false;

    auto* session = processor != nullptr ? processor->getSessionInfo() : nullptr;
    if (session == nullptr)
        return false;

    // A lock on either the bound property or the bound parameter is enough. The property is asked
    // first, and an unlocked one still falls through to the parameter.
    const auto property = dropdown->getBoundProperty();
    if (property.isValid() && session->isPropertyLocked (dropdown->getBoundTreeId(), property))
        return true;

    if (! dropdown->hasBoundParameter())
        return false;

    // An index outside the table names no parameter, and the session locks no empty ID.
    const auto index = dropdown->getBoundParameterIndex();
    const auto id = juce::isPositiveAndBelow (index, ZARVeloxenParameterIDs.size()) ? ZARVeloxenParameterIDs[index] : juce::String();
    return session->isParameterLocked (id);
}

juce::AttributedString ZARLabel::layoutLabelText()
{
    // This also works during editing, when paint draws nothing, and shares prepareText's effect on
    // the prefix.
    juce::Colour colour;
    const auto text = prepareText (colour);
    return buildText (text, colour);
}

juce::AttributedString ZARLabel::buildText (const juce::String& text, juce::Colour colour) const
{
    const auto font = getFont();

    juce::AttributedString result;
    if (prefixText.isNotEmpty())
    {
        result.setLineSpacing (0.0f);
        // Appending brings over only text and styles, so wrapping and line spacing must be set on
        // the result itself. A label with a prefix may wrap; one without stays on a single line.
        result.setWordWrap (juce::AttributedString::byWord);
        result.append (layoutGlyphText (prefixText, font, prefixColour));
        result.append ("  "); // in the prefix's style
        result.append (layoutGlyphText (text, font, colour));
    }
    else
    {
        result = layoutGlyphText (text, font, colour);
        result.setWordWrap (juce::AttributedString::none);
    }

    // Set last because layoutGlyphText justifies left and the branch without a prefix replaces the
    // whole result.
    result.setJustification (getJustificationType());
    return result;
}

void ZARLabel::paint (juce::Graphics& g)
{
    juce::Colour colour;
    const auto text = prepareText (colour);

    // Checked after the upper-casing: the prefix member changes even while the label is edited.
    if (isBeingEdited())
        return;

    buildText (text, colour).draw (g, getLocalBounds().toFloat());
}

void ZARLabel::mouseEnter (const juce::MouseEvent&)
{
    // The hover colour is chosen during painting, so entering and leaving must each trigger one;
    // other labels skip the redraw.
    if (darkenOnHover)
        repaint();
}

void ZARLabel::mouseExit (const juce::MouseEvent&)
{
    if (darkenOnHover)
        repaint();
}

void ZARLabel::resized()
{
    // The framework's label also calls this just after creating its editor, so the styling below
    // applies from the start of an edit as well as on later size changes.
    auto* editor = getCurrentTextEditor();
    if (editor == nullptr)
        return;

    // Colours set on the editor itself take precedence over those the constructor gave the
    // look-and-feel.
    editor->setColour (juce::TextEditor::textColourId, juce::Colour (0xfff2f2f5));
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x00000000));
    editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xfff2f2f5));

    editor->setFont (getFont());
    // setFont affects only text added later; this call restyles what the editor already holds.
    editor->applyFontToAllText (getFont());

    if (editor->getLeftIndent() != 0 || editor->getTopIndent() != 0)
        editor->setIndents (0, 0);

    editor->setBounds (getLocalBounds());
    editor->setPopupMenuEnabled (false);
}
