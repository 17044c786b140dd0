/*
 * Shows one value as drawn text and lets the user drag or type it, with the slider holding the
 * value on screen. Drags and typed text both end in sliderValueChanged, which writes to the bound
 * property if there is one, else to the parameter. Changes from outside set the slider without
 * notification, so they are not written back. The slider and the edit label share the same bounds
 * and take turns being visible. A bound parameter supplies the range and the text conversions used
 * for drawing, typing and normalising.
 */
#include "ui/controls/ZARValueReadoutSlider.h"

#include "constants/ZARAccidentalGlyphs.h"
#include "constants/ZARFonts.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARParameterMapping.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "ui/controls/ZARParameterPopupMenu.h"
#include "ui/controls/modulation/ZARModulationContainer.h"
#include "ui/kit/ZARDrawingHelpers.h"
#include "ui/kit/ZARMenuPresenter.h"

namespace
{
constexpr int readoutLockItemId = 2;
} // namespace

ZARValueReadoutSlider::ZARLookAndFeel::ZARLookAndFeel()
    : font (ZARFonts::uiFont10())
    , valueToText ([] (float value, bool)
                   { return juce::String (value, 0, false); })
    , textToValue ([] (const juce::String& text)
                   { return (float) text.getDoubleValue(); })
{
}

ZARValueReadoutSlider::ZARLookAndFeel::~ZARLookAndFeel() = default;

void ZARValueReadoutSlider::ZARLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    auto text = valueToText != nullptr ? valueToText ((float) slider.getValue(), true) : juce::String();
    // The brackets exist only in the drawing, so a locked 12 shows as [12]. valueText leaves them
    // out, which keeps them away from textToValue when the text is edited.
    if (marksLockedValues && owner != nullptr && owner->isValueLocked())
        text = "[" + text + "]";

    juce::AttributedString attributed;
    attributed.append (text, font, textColour);
    attributed.setJustification (justification);
    attributed.draw (g, juce::Rectangle<float> (0.0f, 0.0f, (float) slider.getWidth(), (float) slider.getHeight()));
}

ZARValueReadoutSlider::ZARValueReadoutSlider (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , ZARParameterControlBase (processorInterface)
    , ZARValueTreeControlBase (processorInterface)
    , editLabel (processorInterface)
    , modulationContainer (std::make_unique<ZARModulationContainer> (processorInterface))
{
    lookAndFeel.owner = this;

    editLabel.setJustificationType (juce::Justification::centred);
    editLabel.addListener (this);
    addChildComponent (editLabel);

    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // This only tunes velocity mode, which stays off until Shift swaps to it during a drag.
    slider.setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    // The slider's own double-click reset is off because mouseUp does the reset, through
    // writeParameterValue.
    slider.setDoubleClickReturnValue (false, 0.0);
    slider.setLookAndFeel (&lookAndFeel);
    slider.addListener (this);
    addAndMakeVisible (slider);

    // The children cover the whole area and receive the presses, so the mouse handlers depend on
    // this registration.
    addMouseListener (this, true);
    setBufferedToImage (true);
}

ZARValueReadoutSlider::~ZARValueReadoutSlider()
{
    // The look-and-feel is declared after the slider and is destroyed before it, so the slider
    // must let go of it here.
    slider.setLookAndFeel (nullptr);
    slider.removeListener (this);
    removeMouseListener (this);
}

bool ZARValueReadoutSlider::isValueLocked()
{
    auto* services = ZARComponent::processor;
    auto* session = services != nullptr ? services->getSessionInfo() : nullptr;
    if (session == nullptr)
        return false;

    // The property is asked first, in the same order as sliderValueChanged, so the lock shown
    // belongs to the value that gets written.
    if (isPropertyBound())
        return session->isPropertyLocked (lockTreeId(), getBoundProperty());
    if (isAttached())
        return session->isParameterLocked (ZARVeloxenParameterIDs[getParameterIndex()]);
    return false;
}

void ZARValueReadoutSlider::setOpensMatrixOnDrop (bool shouldOpen)
{
    modulationContainer->openMatrixOnDrop = shouldOpen;
}

void ZARValueReadoutSlider::resized()
{
    const auto area = getLocalBounds();
    slider.setBounds (area);
    editLabel.setBounds (area);
    modulationContainer->setBounds (area);
}

void ZARValueReadoutSlider::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled())
    {
        // Derived from the base colour, not the current one: moving between children can bring
        // several enters, and the text must not darken further with each.
        lookAndFeel.textColour = darkenedForHover (lookAndFeel.baseTextColour);
        slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }
    else
    {
        slider.setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    slider.repaint();
}

void ZARValueReadoutSlider::mouseExit (const juce::MouseEvent&)
{
    lookAndFeel.textColour = lookAndFeel.baseTextColour;
    slider.repaint();
}

void ZARValueReadoutSlider::mouseDown (const juce::MouseEvent& event)
{
    lookAndFeel.textColour = lookAndFeel.baseTextColour;
    slider.repaint();

    if (! isEnabled() || ! event.mods.isRightButtonDown())
        return;

    if (isPropertyBound())
    {
        showPropertyLockMenu();
    }
    else if (isAttached())
    {
        // The menu repaints the readout after a lock change itself.
        ZARParameterPopupMenu menu (*this);
        // The event may have started on a child, so its position is converted to this component's
        // coordinates.
        menu.showAndHandle (*this, event.getEventRelativeTo (this));
    }
}

void ZARValueReadoutSlider::showPropertyLockMenu()
{
    if (! ZARValueTreeControlBase::offersLockItem)
        return;

    juce::PopupMenu menu;
    menu.addItem (readoutLockItemId, isValueLocked() ? "Unlock" : "Lock");

    // The answer can arrive after the readout has been deleted; the pointer is then null and the
    // choice is dropped.
    juce::Component::SafePointer<ZARValueReadoutSlider> self (this);
    const auto options = juce::PopupMenu::Options().withMousePosition().withDeletionCheck (*this);
    ZARMenuPresenter::show (menu, options, [self] (int chosenItemId)
                            {
                                if (auto* readout = self.getComponent())
                                    readout->handleLockMenuResult (chosenItemId); });
}

void ZARValueReadoutSlider::handleLockMenuResult (int chosenItemId)
{
    auto* services = ZARComponent::processor;
    if (auto* session = services != nullptr ? services->getSessionInfo() : nullptr; session != nullptr && chosenItemId == readoutLockItemId)
        session->setPropertyLocked (lockTreeId(), getBoundProperty(), ! isValueLocked());
    repaint();
}

void ZARValueReadoutSlider::mouseUp (const juce::MouseEvent& event)
{
    // A release that ends a drag has already changed the value and must not open the editor as
    // well.
    if (! isEnabled() || event.mouseWasDraggedSinceMouseDown() || event.mods.isRightButtonDown())
        return;

    // Ctrl-clicks of a modulatable parameter belong to the modulation container.
    if (event.mods.isCtrlDown() && isAttached() && getParameter()->getInfo().modulatable)
        return;

    // A double click brings two releases. The first counts 1 and opens the editor; the second
    // counts 2, closes it again and resets the parameter. A single click inside an open editor
    // leaves it open.
    if (event.getNumberOfClicks() == 1)
    {
        if (! editLabel.isVisible())
            openEditor();
        return;
    }

    if (editLabel.isVisible())
        closeEditor();

    // A reset is one host gesture of its own, so that hosts record it.
    if (isAttached())
        writeParameterValue (getParameter()->getDefaultValue());
}

juce::String ZARValueReadoutSlider::valueText()
{
    const auto text = lookAndFeel.valueToText != nullptr ? lookAndFeel.valueToText ((float) slider.getValue(), true) : juce::String();
    return replaceAccidentalGlyphs (text);
}

void ZARValueReadoutSlider::openEditor()
{
    // The label compares a committed text with its own: it must hold the value shown, or typing a text it
    // held before would go unnoticed.
    editLabel.setText (valueText(), juce::dontSendNotification);
    slider.setVisible (false);
    editLabel.setVisible (true);
    // A component must be showing to take the focus, so this follows setVisible.
    editLabel.grabKeyboardFocus();
    editLabel.showEditor();
}

// Ends editing without a commit: passing true to hideEditor discards what was typed, so
// labelTextChanged does not run and the reset that follows in mouseUp stands.
void ZARValueReadoutSlider::closeEditor()
{
    // The editor goes first: a label that loses the focus with its editor open commits the text.
    editLabel.hideEditor (true);
    slider.setVisible (true);
    editLabel.setVisible (false);
    editLabel.giveAwayKeyboardFocus();
}

void ZARValueReadoutSlider::sliderValueChanged (juce::Slider*)
{
    const auto value = slider.getValue();
    // A property stores the slider's plain value, while a parameter takes it normalised.
    if (isPropertyBound())
    {
        setPropertyValue (value);
        return;
    }
    if (! isAttached())
        return;

    // On a linear range of -60 to 12, a value of -24 becomes 36 / 72 = 0.5. The limit catches
    // results just outside 0 to 1.
    const auto normalised = (float) juce::jlimit (0.0, 1.0, getParameter()->getCurrentMapping().range.convertTo0to1 (value));
    if (dragging)
        getParameter()->setValueNotifyingHost (normalised);
    else
        writeParameterValue (normalised);
}

void ZARValueReadoutSlider::sliderDragStarted (juce::Slider*)
{
    dragging = true;
    // A property has no host gesture. sliderDragEnded tests the same condition, so begin and end
    // pair up as long as the binding does not change during the drag.
    if (writesParameter())
        getParameter()->beginChangeGesture();
}

void ZARValueReadoutSlider::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    if (writesParameter())
        getParameter()->endChangeGesture();
}

void ZARValueReadoutSlider::labelTextChanged (juce::Label*)
{
    const auto start = slider.getMinimum();
    // jlimit needs its lower bound not to exceed the upper one, which this ensures.
    const auto end = juce::jmax (start, slider.getMaximum());
    const auto typed = lookAndFeel.textToValue != nullptr ? (double) lookAndFeel.textToValue (editLabel.getText()) : 0.0;
    // With a range of 0 to 100, a typed 250 is stored as 100. The asynchronous notification lets
    // the label finish its commit before sliderValueChanged writes the value; an unchanged value
    // writes nothing.
    slider.setValue (juce::jlimit (start, end, typed), juce::sendNotificationAsync);
}

void ZARValueReadoutSlider::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // Selecting everything lets the first key typed replace the old value.
    editor.setJustification (juce::Justification::centred);
    editor.setText (valueText(), false);
    editor.selectAll();
}

// Runs for committed and discarded edits alike, so the slider returns whichever way editing ends.
void ZARValueReadoutSlider::editorHidden (juce::Label*, juce::TextEditor&)
{
    editLabel.giveAwayKeyboardFocus();
    editLabel.setVisible (false);
    slider.setVisible (true);
}

void ZARValueReadoutSlider::handleParameterValueChanged (float, float plainValue)
{
    slider.setValue (plainValue, juce::dontSendNotification);
}

void ZARValueReadoutSlider::handleParameterAttached()
{
    handleMappingSkipModelChanged();
}

void ZARValueReadoutSlider::handleMappingSkipModelChanged()
{
    auto* bound = getParameter();
    if (bound == nullptr)
        return;

    setName (bound->getInfo().name);
    const auto& mapping = bound->getCurrentMapping();
    // The range and both converters are replaced together; mixing two mappings would make the
    // drawn text, typed text and normalised writes disagree.
    slider.setNormalisableRange (mapping.range);
    lookAndFeel.valueToText = mapping.valueToText;
    lookAndFeel.textToValue = mapping.textToValue;

    if (bound->getInfo().modulatable)
    {
        modulationContainer->setParameter (bound->getNodeParameterIndex());
        addAndMakeVisible (*modulationContainer);
        // Raised above the slider and label, which have the same bounds; false keeps it from
        // becoming the active component.
        modulationContainer->toFront (false);
    }
    else
    {
        // Undoes the branch above when the readout previously had a modulatable parameter.
        modulationContainer->setParameter (-1);
        removeChildComponent (modulationContainer.get());
    }
    // New converters can change the text while the value stays equal, so the repaint is requested
    // outright.
    slider.repaint();
}

void ZARValueReadoutSlider::handleLockStateChanged()
{
    // The brackets follow the session lock at once, whoever changed it.
    slider.repaint();
}

void ZARValueReadoutSlider::handlePropertyChanged (const juce::Identifier&)
{
    // A missing property reads as 0, which the slider then fits to its range. Binding a property
    // sets no range here, so the slider's existing one applies.
    slider.setValue ((double) getPropertyValue(), juce::dontSendNotification);
}
