/*
 * Turns slider movement into normalised parameter writes and parameter changes back into slider
 * positions. The slider runs on the range of the parameter's mapping, so conversion is needed just
 * when writing. While the user holds the knob, incoming values are dropped, and the end of the
 * drag rereads the parameter to catch up. Drawing, drag direction and size come from the installed
 * layer group.
 */
#include "ui/controls/ZARParameterKnob.h"

#include "parameters/ZARParameterMapping.h"
#include "ui/controls/layers/ZARKnobLayerFactory.h"

ZARParameterKnob::ZARParameterKnob (ZARProcessorInterface* processorInterface, ZARKnobContainer* knobOwner)
    : ZARParameterControlBase (processorInterface)
    , owner (knobOwner)
{
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Without snapping, JUCE's linear styles also drag relative to the press point over
    // dragDistance pixels, so a click alone does not make the value jump.
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (dragDistance);
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    // From 225 to 495 degrees clockwise from the top: a sweep of 270 degrees that stops at both
    // ends.
    setRotaryParameters (5.0f * juce::MathConstants<float>::pi / 4.0f, 11.0f * juce::MathConstants<float>::pi / 4.0f, true);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    addListener (this);
}

ZARParameterKnob::~ZARParameterKnob()
{
    removeListener (this);
    layerGroup.reset();
}

void ZARParameterKnob::createKnobLayerGroup (int knobType)
{
    installLayerGroup (makeKnobLayerGroup (*this, knobType));
}

void ZARParameterKnob::installLayerGroup (std::unique_ptr<ZARKnobLayerGroupBase> group)
{
    // The old group goes only once the new one is in place.
    std::swap (layerGroup, group);
    // After the swap this is the old group, and deleting a JUCE component also takes it off its
    // parent. Installing null therefore just removes the drawing.
    group.reset();
    if (layerGroup == nullptr)
        return;

    addAndMakeVisible (*layerGroup);
    const auto style = layerGroup->isVerticalDrag() == 1 ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal;
    if (style != getSliderStyle())
        setSliderStyle (style);
    // Called by hand because JUCE reports a resize just when the size changes, and a new group can
    // arrive without one.
    resized();
}

void ZARParameterKnob::resized()
{
    if (layerGroup == nullptr)
        return;

    const auto control = layerGroup->getControlBounds();
    if (control.getWidth() != 0 && (control.getWidth() != getWidth() || control.getHeight() != getHeight()))
        setSize (control.getWidth(), control.getHeight()); // calls back here once more
    layerGroup->setBounds (getLocalBounds());
}

void ZARParameterKnob::enablementChanged()
{
    // Dimmed, not hidden, while the knob or a parent is disabled.
    const auto alpha = isEnabled() ? 1.0f : 1.0f - 64.0f / 255.0f;
    if (! juce::approximatelyEqual (getAlpha(), alpha))
        setAlpha (alpha);
}

void ZARParameterKnob::repaintAllLayers()
{
    if (layerGroup != nullptr)
        layerGroup->repaintAllLayers();
}

void ZARParameterKnob::sliderValueChanged (juce::Slider*)
{
    // No gesture calls here: sliderDragStarted and sliderDragEnded bracket the whole drag, so its
    // many value steps form one host edit.
    if (isAttached() && parameter != nullptr)
    {
        const auto& range = parameter->getCurrentMapping().range;
        // With a linear range of 20 to 120, a slider value of 45 is written as 0.25.
        const auto normalised = (float) juce::jlimit (0.0, 1.0, range.convertTo0to1 (getValue()));
        parameter->setValue (normalised);
        parameter->sendValueChangedMessageToListeners (normalised);
    }
    repaintAllLayers();
}

void ZARParameterKnob::sliderDragStarted (juce::Slider*)
{
    dragging = true;
    if (isAttached() && parameter != nullptr)
        parameter->beginChangeGesture();
}

void ZARParameterKnob::sliderDragEnded (juce::Slider*)
{
    // Cleared before the reread below, which isHeldByUser would otherwise discard.
    dragging = false;
    if (! isAttached() || parameter == nullptr)
        return;

    parameter->endChangeGesture();
    // End exactly where the parameter stored the value, after its own snapping.
    handleParameterValueChanged (parameter->getValue(), parameter->getPlainValue());
}

bool ZARParameterKnob::isHeldByUser() const
{
    if (dragging)
        return true;

    // The flag spans just the time between the slider's drag callbacks; a mouse or touch source
    // still pressed on the knob counts as holding it too.
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == this)
            return true;
    return false;
}

void ZARParameterKnob::handleParameterValueChanged (float, float plainValue)
{
    // Neither the echo of the user's own writes nor host automation may move a held knob.
    if (isHeldByUser())
        return;

    // Without notification, or sliderValueChanged would write the value straight back to the
    // parameter. That also skips its repaint, so the layers are repainted here.
    setValue (plainValue, juce::dontSendNotification);
    repaintAllLayers();
}

void ZARParameterKnob::handleParameterAttached()
{
    handleMappingSkipModelChanged();
}

void ZARParameterKnob::handleMappingSkipModelChanged()
{
    if (parameter == nullptr)
        return;

    setName (parameter->getInfo().name);
    const auto& mapping = parameter->getCurrentMapping();
    // The default is in the mapping's plain units, so it is renewed together with the range.
    // Alt-click returns to it as well as double-click.
    setDoubleClickReturnValue (true, mapping.defaultValue, juce::ModifierKeys::altModifier);
    setNormalisableRange (mapping.range);
}

void ZARParameterKnob::handleModulatorConnectionChanged()
{
    repaintAllLayers();
}
