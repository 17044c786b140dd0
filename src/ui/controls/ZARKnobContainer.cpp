/*
 * Routes pointer, drag-and-drop, message bus and frame events of one control to its child widgets
 * and to the modulation manager. Attaching a parameter binds the knob and the label, then
 * handleModulatorConnectionChanged picks the modulator slot that the modulation slider edits. That
 * slot, kept in the slider itself, is shared state: hover text reads it and incoming preview
 * messages are matched against it. The label is driven by the mode number given to updateText,
 * where 0 ends a hover or preview. Independently of these events, onVBlankFrame compares the
 * modulated value with the one last drawn.
 */
#include "ui/controls/ZARKnobContainer.h"

#include "constants/ZARHelpText.h"
#include "core/ZARMessage.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "state/ZARModulationManager.h"
#include "ui/controls/ZARParameterPopupMenu.h"
#include "ui/controls/modulation/ZARModulationWidgetHelpers.h"

namespace
{
// Any change of a shown value, however small, is a change to draw.
bool same (float a, float b) { return ! (a < b) && ! (b < a); }
} // namespace

ZARKnobContainer::ZARKnobContainer (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , ZARParameterControlBase (processorInterface)
    , ZARModulationHighlightState::Listener (processorInterface)
    , knob (processorInterface, this)
{
    // Hover, presses and the wheel over the knob and the labels arrive here as well.
    addMouseListener (this, true);
    // These are the ids that messageReceived tells apart, so a new message needs both an entry
    // here and a branch there.
    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
        for (const auto* id : { "PRESET_LOAD_FINISHED", "BEGIN_CUSTOM_MOD_CHANGES", "CUSTOM_MOD_CHANGED", "END_CUSTOM_MOD_CHANGES" })
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }
    offersLockItem = true;
    addAndMakeVisible (knob);
    // Keeps the knob behind its siblings: where they overlap it, the labels and modulation widgets
    // draw on top and get the pointer first.
    knob.toBack();

    // Children added with addChildComponent stay hidden until something shows them: setKnobType
    // decides on the parameter label, and a bound slot brings up the modulation slider.
    parameterLabel = std::make_unique<ZARParameterLabel> (processorInterface);
    addChildComponent (*parameterLabel);
    propertyLabel = std::make_unique<ZARPropertyLabel> (processorInterface);
    addChildComponent (*propertyLabel);
    modulationSlider = std::make_unique<ZARModulationSlider> (processorInterface, this);
    addChildComponent (*modulationSlider);
    assignmentDropdown = std::make_unique<ZARModulationAssignmentDropdown> (processorInterface);
    assignmentDropdown->setTooltip (ZARHelpText::modulationViewConnections);
    assignmentDropdown->onOpenModMatrix = [this]
    { _placeFloatingPopup(); };
    addChildComponent (*assignmentDropdown);

    // All four child pointers must be set by now, since setKnobType dereferences both labels and
    // its call to resized places the slider and the dropdown. It also creates the layer group that
    // the label colour is read from next.
    setKnobType (3);
    setWantsKeyboardFocus (false);
    const auto colour = knob.getLayerGroup()->getSecondaryColour();
    parameterLabel->textColour = colour;
    propertyLabel->textColour = colour;
    setCallVBlankCallback (true);
}

// The children are destroyed while the container is still whole: the slider was given a pointer to
// it and may list it as a listener, and the dropdown's callback captures it.
ZARKnobContainer::~ZARKnobContainer()
{
    removeMouseListener (this);
    modulationSlider.reset();
    assignmentDropdown.reset();
    parameterLabel.reset();
    propertyLabel.reset();
}

void ZARKnobContainer::setKnobType (int type)
{
    // Set before any resizing, because setSize below can already run resized, and
    // computeLabelBounds switches on this number.
    knobType = type;
    knob.createKnobLayerGroup (type);
    auto& group = *knob.getLayerGroup();
    if (group.usesFixedSize())
        setSize (group.getTotalBounds().getWidth(), group.getTotalBounds().getHeight());

    // Both labels get the same rectangle in resized, so the property label is hidden here to keep
    // the two from being drawn over each other.
    parameterLabel->setVisible (group.showsValueLabel());
    propertyLabel->setVisible (false);

    if (type == 13 || type == 15)
    {
        parameterLabel->displayedNameOverride = "Wet";
        // Handing the current display mode back rebuilds the text with the new override without
        // switching between name and value.
        parameterLabel->updateText (parameterLabel->getDisplayMode());
        if (parameterLabel->getFont() != group.getLabelFont())
        {
            parameterLabel->setFont (group.getLabelFont());
            parameterLabel->repaint();
        }
        if (type == 15)
            parameterLabel->textColour = group.getAccentColour();
    }
    else
    {
        parameterLabel->displayedNameOverride = {};
        parameterLabel->updateText (parameterLabel->getDisplayMode());
    }

    if (isAttached())
        handleModulatorConnectionChanged();
    // setSize lays out only when the size really changes, and it is skipped for groups without a
    // fixed size. This call applies the new group's bounds in those cases too.
    resized();
}

// Runs on every layout, so font and justification are compared first; an unchanged style then
// costs no repaint.
void ZARKnobContainer::applyLabelStyle (ZARLabel& label, ZARKnobLayerGroupBase& group)
{
    if (label.getFont() != group.getLabelFont())
    {
        label.setFont (group.getLabelFont());
        label.repaint();
    }
    const juce::Justification justification (group.getLabelJustification());
    if (label.getJustificationType() != justification)
    {
        label.setJustificationType (justification);
        label.repaint();
    }
}

// Starts from the group's ratio, top and alignment, then lets some knob types adjust or replace
// the result. A label top of 0 stands for "not given" and puts the label 20 pixels above the
// bottom edge. Example: a 60 by 80 container of type 3 with ratio 1, top 0 and mode 0 gives x 0, y
// 60, width 60, height 16. Mode 1 centres on the control instead: with a control at x 10 and width
// 30, x is 25 - 30 = -5.
juce::Rectangle<int> ZARKnobContainer::computeLabelBounds (ZARKnobLayerGroupBase& group) const
{
    const auto w = getWidth(), h = getHeight();
    const auto control = group.getControlBounds();
    auto width = (int) (group.getLabelWidthRatio() * (float) w);
    const auto top = group.getLabelTop();
    auto y = top != 0 ? top : h - 20;
    auto height = top != 0 ? 14 : 16;
    const auto mode = group.getLabelAlignmentMode();
    auto x = mode == 1 ? control.getX() + control.getWidth() / 2 - width / 2 : (mode == 0 ? w / 2 - width / 2 : 0);

    switch (knobType)
    {
        case 4:
        case 5:
            // In the 80-pixel example the label moves from y 60 to 64 and shrinks from 16 to 13,
            // ending at 77.
            y += 4;
            height -= 3;
            break;
        case 13:
            // From here on the types discard the values computed above, so the group's ratio, top
            // and alignment have no effect for them. Types 13 and 15 are measured from the right
            // edge, type 17 from fixed coordinates.
            x = w - 59, y = 2, width = 35, height = h - 6;
            break;
        case 15:
            x = w - 42, y = 0, width = 40, height = h;
            break;
        case 17:
            x = 168, y = 13, width = 36, height = 16;
            break;
        default:
            break;
    }
    return { x, y, width, height };
}

void ZARKnobContainer::resized()
{
    auto* group = knob.getLayerGroup();
    if (group == nullptr)
        return;

    applyLabelStyle (*parameterLabel, *group);
    applyLabelStyle (*propertyLabel, *group);
    modulationSlider->setBounds (group->getFirstAccessoryBounds());
    assignmentDropdown->setBounds (group->getSecondAccessoryBounds());

    if (group->usesFixedSize() && ! leaveSizeFree)
    {
        // Shrinks or grows around the current centre. A container at 100, 50 sized 70 by 90 with a
        // total of 60 by 80 has its centre at 135, 95 and becomes 105, 55, 60, 80. The second pass
        // adds back the same integer halves and gets the same rectangle, so the recursion ends
        // there. The rectangle can differ only if the size does, which means setBounds does call
        // resized again and the early return skips no layout.
        const auto total = group->getTotalBounds();
        const auto centreX = getX() + getWidth() / 2, centreY = getY() + getHeight() / 2;
        const juce::Rectangle<int> fixed (centreX - total.getWidth() / 2, centreY - total.getHeight() / 2, total.getWidth(), total.getHeight());
        if (fixed != getBounds())
        {
            setBounds (fixed); // lays out again from the new bounds
            return;
        }
    }

    knob.setBounds (group->getControlBounds());
    const auto labelBounds = computeLabelBounds (*group);
    parameterLabel->setBounds (labelBounds);
    propertyLabel->setBounds (labelBounds);
}

void ZARKnobContainer::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // The slider is tested first because the pointer counts as over the whole control while it is
    // over a child. In the other order its amount text would not be reached.
    if (e.eventComponent == modulationSlider.get())
        parameterLabel->updateText (2, modulationSlider->modulatorSlot);
    else if (isPointerOverControl() && ! parameterLabel->isBeingEdited())
        parameterLabel->updateText (1);
    if (customModulatorSlot >= 0 && startedOnControl (e))
        postCustomModMessage ("BEGIN_CUSTOM_MOD_CHANGES");
}

void ZARKnobContainer::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // A drag that leaves the container keeps showing the value.
    if (e.eventComponent == modulationSlider.get())
        parameterLabel->updateText (0);
    else if (! isPointerOverControl() && ! parameterLabel->isBeingEdited() && ! isPointerOnKnob())
        parameterLabel->updateText (0);

    // Closes the preview opened by mouseEnter. The end message carries no slot; a receiving
    // container acts on it only if it had taken up a preview.
    if (customModulatorSlot >= 0 && startedOnControl (e))
    {
        if (auto* manager = ZARParameterControlBase::processor->getModulationManager())
            manager->getHighlightState().unhighlightModulator (customModulatorSlot);
        if (auto* bus = ZARParameterControlBase::processor->getMessageManager())
            bus->postMessage ("END_CUSTOM_MOD_CHANGES");
    }
}

// Handles a press in a fixed order: custom modulator selection, enabled test, context menu, then
// the modulation matrix. Selection and counting come before the enabled test, so a disabled
// container does not suppress them.
void ZARKnobContainer::mouseDown (const juce::MouseEvent& e)
{
    auto* processorInterface = ZARParameterControlBase::processor;
    auto* manager = processorInterface != nullptr ? processorInterface->getModulationManager() : nullptr;
    const auto fromControl = customModulatorSlot >= 0 && startedOnControl (e);
    if (fromControl)
    {
        if (manager != nullptr)
            manager->getHighlightState().setSelectedModulator (customModulatorSlot);
        if (auto* analytics = processorInterface->getAnalyticsManager())
            analytics->incrementSessionCounter (1);
    }

    if (! isEnabled())
        return;

    // Alt with the right button skips the menu and goes on to the matrix handling below.
    if (e.mods.isRightButtonDown() && ! e.mods.isAltDown())
    {
        // The modulation slider has its own menu.
        if (e.eventComponent != nullptr && e.eventComponent->getComponentID() == "ModSlider")
            return;
        ZARParameterPopupMenu (*this).showAndHandle (*this, e);
        repaint();
        return;
    }

    if (manager == nullptr || ! manager->isModMatrixAvailable())
        return;

    auto* bus = processorInterface->getMessageManager();
    // Ctrl toggles the matrix: with slot 2 here and 2 already selected it closes, with any other
    // selection slot 2 is selected and the matrix opens. A press without Ctrl only moves an
    // existing selection to this slot. The branch returns in every case, so these presses never
    // reach the parameter branch.
    if (fromControl)
    {
        if (e.mods.isCtrlDown())
        {
            if (manager->getMatrixState().getSelectedModulator() == customModulatorSlot)
            {
                if (bus != nullptr)
                    bus->postMessage ("CLOSE_MOD_MATRIX");
                return;
            }
            // Stored before the message is posted, so that whoever handles it finds the slot and
            // its position already in the matrix state.
            updateEditorOverlayPosition();
            if (bus != nullptr)
                bus->postMessage ("OPEN_MOD_MATRIX");
        }
        else if (manager->getMatrixState().getSelectedModulator() >= 0)
        {
            updateEditorOverlayPosition();
        }
        return;
    }

    // The same toggle for a parameter, but a press without Ctrl does nothing here, and the
    // parameter has to be modulatable.
    if (! e.mods.isCtrlDown() || ! isAttached() || parameter == nullptr || ! parameter->getInfo().modulatable)
        return;
    if (manager->getMatrixState().getSelectedParameter() == parameterIndex)
    {
        if (bus != nullptr)
            bus->postMessage ("CLOSE_MOD_MATRIX");
        return;
    }
    _placeFloatingPopup();
    if (bus != nullptr)
        bus->postMessage ("OPEN_MOD_MATRIX");
}

// Looks at the component the event came from, not at the pointer's present position. The
// modulation slider, the dropdown and the container's bare area do not count.
bool ZARKnobContainer::startedOnControl (const juce::MouseEvent& e) const
{
    return e.eventComponent == &knob || e.eventComponent == parameterLabel.get() || e.eventComponent == propertyLabel.get();
}

// The arguments follow the order in which messageReceived reads them: slot, knob value, label mode
// 3 and a void parameter index, which addresses containers of any parameter.
void ZARKnobContainer::postCustomModMessage (const juce::String& id)
{
    if (auto* bus = ZARParameterControlBase::processor->getMessageManager())
        bus->postMessage (id, customModulatorSlot, knob.getValue(), 3, juce::var());
}

void ZARKnobContainer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isAttached() || parameter == nullptr || e.eventComponent != &knob)
        return;
    if (e.mods.isShiftDown() || e.mods.isCtrlDown() || e.mods.isAltDown() || e.mods.isRightButtonDown())
        return;

    // The default is applied in normalised form. In juce setValue does not inform parameter
    // listeners, so they are told separately with the same number.
    const auto normalised = parameter->getDefaultValue();
    parameter->setValue (normalised);
    parameter->sendValueChangedMessageToListeners (normalised);
}

void ZARKnobContainer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Over the knob the knob turns itself; elsewhere the wheel belongs to a scrolling parent.
    if (e.eventComponent != nullptr && (e.eventComponent == &knob || knob.isParentOf (e.eventComponent)) && knob.isScrollWheelEnabled())
        return;
    // A child that leaves the wheel to juce causes two calls here: one through the mouse listener
    // with the child as event component, one forwarded with the container itself. Only the second
    // is passed on, so a scrolling parent moves once.
    if (e.eventComponent == this)
        juce::Component::mouseWheelMove (e, wheel);
}

void ZARKnobContainer::handleParameterValueChanged (float, float)
{
    knob.repaint();
    // Typing a value ends with the name shown again; so does a change made on the modulation widgets.
    if (! isPointerOverControl() || isPointerOnModulationWidgets() || parameterLabel->isBeingEdited())
        parameterLabel->updateText (0);
    // A container standing for a modulator announces each change with its new value, so other
    // containers showing that slot can update their labels.
    if (customModulatorSlot >= 0)
        postCustomModMessage ("CUSTOM_MOD_CHANGED");
}

void ZARKnobContainer::handleParameterAttached()
{
    // The knob and the label are bound before the modulator check and the final updateText, so the
    // label has its parameter when it is asked for the name.
    knob.attachToParameter (parameterIndex);
    parameterLabel->attachToParameter (parameterIndex);
    assignmentDropdown->parameterIndex = parameterIndex;
    handleModulatorConnectionChanged();
    parameterLabel->updateText (0);
}

// Runs once movement has stopped or no parameter is attached. The flag is cleared even when the
// layer group refuses caching, so the next movement starts afresh.
void ZARKnobContainer::restoreImageCache()
{
    animating = false;
    if (knob.getLayerGroup() != nullptr && knob.getLayerGroup()->allowsImageCaching())
        setBufferedToImage (true);
}

// Uses knob.drawnModulatedValue as its memory of the last frame. If the value goes from 0.40 to
// 0.42, this frame turns the image cache off, stores 0.42 and repaints; the next frame, still at
// 0.42, finds no change and turns the cache on again.
void ZARKnobContainer::onVBlankFrame()
{
    const auto showing = showingCheck != nullptr ? showingCheck() : isShowingOnScreen (*this);
    // Leaves the stored values untouched, so a change that happens while hidden or disabled is
    // noticed on the first frame after that.
    if (! showing || ! isEnabled())
        return;

    if (! isAttached() || parameter == nullptr)
    {
        if (animating)
            restoreImageCache();
        return;
    }

    auto* parameters = ZARParameterControlBase::processor->getParameterManager();
    const auto modulated = parameters->getModulatedValue (parameterIndex);
    // Also true when either value is not a number, since both comparisons in same are then false;
    // such a value counts as no change.
    if (same (modulated, knob.drawnModulatedValue))
    {
        if (animating)
            restoreImageCache();
        return;
    }

    if (! animating)
    {
        // With the cache on, each moving frame would be rendered into the image and then copied to
        // the screen.
        setBufferedToImage (false);
        animating = true;
    }

    knob.drawnValue = parameter->getValue();
    knob.drawnModulatedValue = modulated;
    knob.getLayerGroup()->repaintValueLayers();
    modulationSlider->repaint();

    // A modulator's own control previewing its amount here keeps the label it chose.
    if (! customModPreviewActive && isPointerOverControl() && ! isPointerOnModulationWidgets() && ! parameterLabel->isBeingEdited())
        parameterLabel->updateText (1);
}

void ZARKnobContainer::handleModulatorConnectionChanged()
{
    auto* processorInterface = ZARParameterControlBase::processor;
    if (! isAttached() || parameter == nullptr || processorInterface == nullptr)
        return;

    auto* manager = processorInterface->getModulationManager();
    // The displayed modulator counts only if it is connected to this parameter. With 2 displayed
    // and connected the slot is 2; with 2 displayed but not connected, or without a manager, it is
    // -1 and the slider is hidden.
    const auto shown = manager != nullptr ? manager->getHighlightState().getDisplayedModulator() : -1;
    const auto slot = isModulatorConnected (processorInterface, parameter, shown) ? shown : -1;

    if (slot == modulationSlider->modulatorSlot)
        return;

    // Released before the slot number changes, so the slider is not tied to the old slot's
    // property while it already carries the new number.
    modulationSlider->detachFromProperty();
    modulationSlider->modulatorSlot = slot;
    if (slot != -1)
    {
        // juce ignores a listener that is already registered, so moving from slot to slot does not
        // multiply the callbacks.
        modulationSlider->addListener (this);
        modulationSlider->parameterIndex = parameterIndex;
        modulationSlider->attachToProperty (parameter->getInfo().nodeId, parameter->getInfo().getModulationPropertyName (ZARModulationPropertyKind::amount, slot));
        modulationSlider->setVisible (true);
    }
    else
    {
        modulationSlider->setVisible (false);
    }
    assignmentDropdown->setVisible (false);
    // The modulation layers draw by slot, so repainting the value layers alone would not be enough
    // after a slot change.
    knob.repaintAllLayers();
}

// Also called when a drag starts, so the label shows the slot's amount before the first movement.
void ZARKnobContainer::sliderValueChanged (juce::Slider* slider)
{
    if (slider == modulationSlider.get())
        parameterLabel->updateText (2, modulationSlider->modulatorSlot);
}

bool ZARKnobContainer::isInterestedInDragSource (const SourceDetails& details)
{
    const auto slot = getDraggedModulatorIndex (details.description);
    auto* manager = ZARParameterControlBase::processor != nullptr ? ZARParameterControlBase::processor->getModulationManager() : nullptr;
    // A negative index means that the dragged item names no modulator; the manager then decides
    // whether this pair may be connected.
    return slot >= 0 && manager != nullptr && manager->canConnectModulator (parameterIndex, slot);
}

void ZARKnobContainer::itemDropped (const SourceDetails& details)
{
    const auto slot = getDraggedModulatorIndex (details.description);
    auto* manager = ZARParameterControlBase::processor != nullptr ? ZARParameterControlBase::processor->getModulationManager() : nullptr;
    if (slot < 0 || manager == nullptr)
        return;

    // Read before connecting: the connection may take time the user spends releasing keys.
    const auto mods = juce::ModifierKeys::currentModifiers;
    // The connection comes first because the quick view and the bipolar setting both refer to it
    // by the same parameter and slot.
    manager->connectModulator (parameterIndex, slot);
    manager->getQuickViewState().requestQuickView (parameterIndex, slot);
    if (mods.isShiftDown() && mods.isAltDown() && ! mods.isRightButtonDown())
        manager->setBiPolar (parameterIndex, slot, true);
}

void ZARKnobContainer::messageReceived (const ZARMessage* message)
{
    if (message == nullptr)
        return;

    if (message->id == "PRESET_LOAD_FINISHED")
    {
        // A loaded preset can bring other connections, so the slider's slot is worked out again.
        handleModulatorConnectionChanged();
    }
    else if (message->id == "BEGIN_CUSTOM_MOD_CHANGES" || message->id == "CUSTOM_MOD_CHANGED")
    {
        const auto slot = (int) message->arg1;
        const auto forThisParameter = message->arg4.isVoid() || (int) message->arg4 == parameterIndex;
        // Visibility is tested as well because setModulatorSlot can set a number without binding
        // the slider. For example slot 2, value 0.5 and mode 3 with a void fourth argument lead to
        // updateText (3, 2, 0.5) on each container whose visible slider holds slot 2.
        if (slot != modulationSlider->modulatorSlot || ! modulationSlider->isVisible() || ! forThisParameter)
            return;
        parameterLabel->updateText ((int) message->arg3, slot, (float) (double) message->arg2);
        // Keeps onVBlankFrame from switching the label back to mode 1 while the preview lasts.
        customModPreviewActive = true;
    }
    else if (message->id == "END_CUSTOM_MOD_CHANGES" && customModPreviewActive)
    {
        customModPreviewActive = false;
        parameterLabel->updateText (0);
    }
}

void ZARKnobContainer::_placeFloatingPopup()
{
    auto* manager = ZARParameterControlBase::processor != nullptr ? ZARParameterControlBase::processor->getModulationManager() : nullptr;
    if (manager == nullptr)
        return;

    const auto inEditor = getBoundsInEditor();
    // The knob's bounds are relative to the container, so adding the container's place in the
    // editor gives editor coordinates, the same space as the whole rectangle.
    auto control = knob.getBounds().toFloat() + inEditor.getPosition();
    auto whole = inEditor;

    // The overlay hugs the drawn control, not the container's label and spare room.
    const auto growVertically = [&whole] (float by)
    { whole = whole.withY (whole.getY() - by).withHeight (juce::jmax (0.0f, whole.getHeight() + 2.0f * by)); };
    const auto shrinkHorizontally = [&control] (float by)
    { control = control.withX (control.getX() + by).withWidth (juce::jmax (0.0f, control.getWidth() - 2.0f * by)); };

    // Growing by 5 turns y 100, height 50 into y 95, height 60. Type 9 appears in both chains, so
    // it grows by 2 and also loses 6 on each side.
    if (knobType == 9 || knobType == 14)
        growVertically (2.0f);
    else if (knobType == 12)
        growVertically (4.0f);
    else if (knobType == 13 || knobType == 15)
        growVertically (5.0f);

    // For type 3 a control at x 200 with width 80 becomes x 224, width 32. One narrower than 48
    // ends at width 0, as the helper does not let it go negative.
    if (knobType == 0)
        shrinkHorizontally (10.0f);
    else if (knobType == 3)
        shrinkHorizontally (24.0f);
    else if (knobType == 9)
        shrinkHorizontally (6.0f);
    else if (knobType == 13 || knobType == 15)
        shrinkHorizontally (22.0f);

    manager->getMatrixState().setSelectedParameter (parameterIndex, whole, control);
}

// Passes an empty control rectangle, where _placeFloatingPopup gives a trimmed knob area.
// mouseDown calls it only after checking that the custom slot is 0 or higher.
void ZARKnobContainer::updateEditorOverlayPosition()
{
    if (auto* manager = ZARParameterControlBase::processor != nullptr ? ZARParameterControlBase::processor->getModulationManager() : nullptr)
        manager->getMatrixState().setSelectedModulator (customModulatorSlot, getBoundsInEditor(), {});
}
