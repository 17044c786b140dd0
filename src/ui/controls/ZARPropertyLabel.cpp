/*
 * Shows a bound property as editable text. A property change reaches the label through
 * handlePropertyChanged; a finished edit goes through textWasChanged, which converts the text
 * case, updates the label and closes the editor before it writes the property.
 */
#include "ui/controls/ZARPropertyLabel.h"

#include "constants/ZARAccidentalGlyphs.h"
#include "constants/ZARFonts.h"
#include "ui/kit/ZARTextCase.h"

ZARPropertyLabel::ZARPropertyLabel (ZARProcessorInterface* processorInterface)
    : ZARLabel (processorInterface)
    , ZARValueTreeControlBase (processorInterface)
{
    setEditable (true, false, false);
    setJustificationType (juce::Justification::centred);
    setWantsKeyboardFocus (false);
    setBufferedToImage (true);
}

void ZARPropertyLabel::handlePropertyChanged (const juce::Identifier&)
{
    setText (applyTextCase (getPropertyValue().toString(), textCaseMode), juce::dontSendNotification);
}

void ZARPropertyLabel::editorShown (juce::TextEditor* editor)
{
    if (editor->getJustificationType() != getJustificationType())
    {
        editor->setJustification (getJustificationType());
        editor->repaint();
    }
    editor->setFont (ZARFonts::uiFont10());
    editor->setText (replaceAccidentalGlyphs (editor->getText()), false);
    juce::Label::editorShown (editor);
}

void ZARPropertyLabel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    textWasChanged();
}

void ZARPropertyLabel::textWasChanged()
{
    auto* editor = getCurrentTextEditor();
    if (editor == nullptr)
        return;

    const auto text = applyTextCase (editor->getText(), textCaseMode);
    // Closes the editor and calls textWasChanged again, which then returns at its null test.
    // `text` is a copy, so it survives the editor.
    setText (text, juce::dontSendNotification);
    hideEditor (true);
    setPropertyValue (getText());
}
