/*
 * Shows a parameter's name, value or modulated value on one line and turns typed text into a
 * parameter write. updateText builds the text for a display mode and remembers that mode, so
 * value, mapping and lock notifications can rebuild the line. An edit runs from editorShown, which
 * prepares the editor, to textWasChanged, which parses the text, writes it and closes the editor.
 */
#include "ui/controls/ZARParameterLabel.h"

#include "constants/ZARAccidentalGlyphs.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "state/ZARModulationManager.h"
#include "ui/controls/modulation/ZARModulationWidgetHelpers.h"

#include <cmath>

ZARParameterLabel::ZARParameterLabel (ZARProcessorInterface* processorInterface)
    : ZARLabel (processorInterface)
    , ZARParameterControlBase (processorInterface)
{
    // A click opens the editor; leaving it commits what was typed.
    setEditable (true, false, false);
    setJustificationType (juce::Justification::centred);
    setWantsKeyboardFocus (false);
    setBufferedToImage (true);
}

ZARParameterLabel::~ZARParameterLabel() = default;

juce::String ZARParameterLabel::nameText() const
{
    if (displayedNameOverride.isNotEmpty())
        return displayedNameOverride;
    return isAttached() && parameter != nullptr ? parameter->getInfo().name : juce::String();
}

juce::String ZARParameterLabel::withLockBrackets (const juce::String& text) const
{
    // Outside the ID table the ID is empty, and the empty ID is never locked.
    auto* session = ZARParameterControlBase::processor != nullptr ? ZARParameterControlBase::processor->getSessionInfo() : nullptr;
    if (session != nullptr && session->isParameterLocked (ZARVeloxenParameterIDs[parameterIndex]))
        return "[" + text + "]";
    return text;
}

void ZARParameterLabel::updateText (int mode, int slot, float scale)
{
    // The forced mode is also what gets remembered, so getDisplayMode reports the mode in force,
    // not the one asked for.
    if (forceMode)
        mode = forcedMode;
    displayMode = mode;

    const auto bound = isAttached() && parameter != nullptr;
    auto* manager = ZARParameterControlBase::processor != nullptr ? ZARParameterControlBase::processor->getModulationManager() : nullptr;
    juce::String text;
    if (mode == 1 && bound)
    {
        text = withLockBrackets (parameter->getText (parameter->getValue(), 1));
    }
    else if ((mode == 2 || mode == 3) && slot >= 0 && bound && manager != nullptr)
    {
        const auto m = ::hasDepthModulation (ZARParameterControlBase::processor, parameter, slot) ? manager->getDepthModRange (parameterIndex, slot) : manager->getModulationAmount (parameterIndex, slot);
        // With a value of 0.6, an amount of 0.5 and a scale of 0.5, mode 3 shows 0.85. Mode 2
        // ignores the scale: 1.1 is limited to 1.0.
        const auto v = juce::jlimit (0.0f, 1.0f, parameter->getValue() + m * (mode == 3 ? scale : 1.0f));
        text = parameter->getText (v, 1);
    }
    else if (mode == 4)
    {
        // Rounds to the nearest whole percent: 0.347 becomes 35.2 and is cut to 35. Without a
        // source the line stays empty.
        if (randomisationSource != nullptr)
            text = juce::String ((int) std::floor (randomisationSource->getNormalisedValue() * 100.0f + 0.5f)) + "% Random";
    }
    else
    {
        // Also the fallback for mode 1 without a parameter and for modes 2 and 3 without a slot,
        // parameter or modulation manager.
        text = withLockBrackets (nameText());
    }

    // JUCE's setText first closes an open editor and discards its content, then calls
    // textWasChanged, which finds no editor and returns at once.
    setText (text.trim(), juce::dontSendNotification);
}

void ZARParameterLabel::handleParameterValueChanged (float, float)
{
    updateText (displayMode);
}

void ZARParameterLabel::editorShown (juce::TextEditor* editor)
{
    if (editor->getJustificationType() != juce::Justification::centred)
    {
        editor->setJustification (juce::Justification::centred);
        editor->repaint();
    }
    // In a JUCE text editor setFont governs newly entered text; what is already there needs
    // applyFontToAllText.
    editor->setFont (getFont());
    editor->applyFontToAllText (getFont());
    // Offered with plain characters, which the user can type back.
    editor->setText (replaceAccidentalGlyphs (editor->getText()), false);
    juce::Label::editorShown (editor);
}

void ZARParameterLabel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Label also comes here when the editor loses focus, since setEditable was told not to discard
    // changes then. Both ways of leaving thus share one commit path.
    textWasChanged();
}

void ZARParameterLabel::textWasChanged()
{
    // Programmatic text changes land here too; only an open editor holds typed text.
    auto* editor = getCurrentTextEditor();
    if (editor == nullptr)
        return;

    // Copied out before the write: its notification can come back through
    // handleParameterValueChanged, whose setText deletes the editor.
    const auto typed = editor->getText();
    if (isAttached() && parameter != nullptr)
    {
        writeParameterValue (parameter->getValueForText (typed));
    }
    // The new text closes the editor.
    updateText (isHovered() ? 1 : 0);
    hideEditor (true);
}
