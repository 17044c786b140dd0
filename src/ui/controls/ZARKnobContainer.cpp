#include "ui/controls/ZARKnobContainer.h"

#include "core/ZARProcessorInterface.h"
#include "parameters/ZARParameterManagerInterface.h"

namespace
{
void configureLabel (ZARLabel& label)
{
    label.setEditable (true, false, false);
    label.setJustificationType (juce::Justification (36));
    label.setWantsKeyboardFocus (false);
    label.setBufferedToImage (true);
}

// Any change of a shown value, however small, is a change to draw.
bool same (float a, float b) { return ! (a < b) && ! (b < a); }
} // namespace

ZARKnobContainer::ZARKnobContainer (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , ZARParameterControlBase (processorInterface)
    , knob (processorInterface, this)
{
    // Hover, presses and the wheel over the knob and the labels arrive here as well.
    addMouseListener (this, true);
    offersLockItem = true;
    addAndMakeVisible (knob);
    knob.toBack();

    parameterLabel = std::make_unique<ZARParameterLabel> (processorInterface);
    configureLabel (*parameterLabel);
    addChildComponent (*parameterLabel);
    propertyLabel = std::make_unique<ZARPropertyLabel> (processorInterface);
    configureLabel (*propertyLabel);
    addChildComponent (*propertyLabel);

    setKnobType (3);
    setWantsKeyboardFocus (false);
    const auto colour = knob.getLayerGroup()->getSecondaryColour();
    parameterLabel->textColour = colour;
    propertyLabel->textColour = colour;
    setCallVBlankCallback (true);
}

ZARKnobContainer::~ZARKnobContainer()
{
    removeMouseListener (this);
    parameterLabel.reset();
    propertyLabel.reset();
}

void ZARKnobContainer::setKnobType (int type)
{
    knobType = type;
    knob.createKnobLayerGroup (type);
    auto& group = *knob.getLayerGroup();
    if (group.usesFixedSize())
        setSize (group.getTotalBounds().getWidth(), group.getTotalBounds().getHeight());

    parameterLabel->setVisible (group.showsValueLabel());
    propertyLabel->setVisible (false);

    if (type == 13 || type == 15)
    {
        parameterLabel->customText = "Wet";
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
        parameterLabel->customText = {};
        parameterLabel->updateText (parameterLabel->getDisplayMode());
    }

    resized();
}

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
            y += 4;
            height -= 3;
            break;
        case 13:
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

    if (group->usesFixedSize() && ! leaveSizeFree)
    {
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

void ZARKnobContainer::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;
    if (isPointerOverControl() && ! parameterLabel->isBeingEdited())
        parameterLabel->updateText (1);
}

void ZARKnobContainer::mouseExit (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;
    // A drag that leaves the container keeps showing the value.
    if (! isPointerOverControl() && ! parameterLabel->isBeingEdited() && ! isPointerOnKnob())
        parameterLabel->updateText (0);
}

void ZARKnobContainer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isAttached() || parameter == nullptr || e.eventComponent != &knob)
        return;
    if (e.mods.isShiftDown() || e.mods.isCtrlDown() || e.mods.isAltDown() || e.mods.isRightButtonDown())
        return;

    const auto& mapping = parameter->getCurrentMapping();
    const auto normalised = (float) juce::jlimit (0.0, 1.0, mapping.range.convertTo0to1 ((double) mapping.defaultValue));
    parameter->setValue (normalised);
    parameter->sendValueChangedMessageToListeners (normalised);
}

void ZARKnobContainer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Over the knob the knob turns itself; elsewhere the wheel belongs to a scrolling parent.
    if (e.eventComponent != nullptr && (e.eventComponent == &knob || knob.isParentOf (e.eventComponent)) && knob.isScrollWheelEnabled())
        return;
    if (e.eventComponent == this)
        juce::Component::mouseWheelMove (e, wheel);
}

void ZARKnobContainer::handleParameterValueChanged (float, float)
{
    knob.repaint();
    if (! isPointerOverControl() || parameterLabel->isBeingEdited())
        parameterLabel->updateText (0);
}

void ZARKnobContainer::handleParameterAttached()
{
    knob.attachToParameter (parameterIndex);
    parameterLabel->attachToParameter (parameterIndex);
    parameterLabel->updateText (0);
}

void ZARKnobContainer::restoreImageCache()
{
    animating = false;
    if (knob.getLayerGroup() != nullptr && knob.getLayerGroup()->allowsImageCaching())
        setBufferedToImage (true);
}

void ZARKnobContainer::onVBlankFrame()
{
    const auto showing = showingCheck != nullptr ? showingCheck() : isShowing();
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
    if (same (modulated, knob.drawnModulatedValue))
    {
        if (animating)
            restoreImageCache();
        return;
    }

    if (! animating)
    {
        setBufferedToImage (false);
        animating = true;
    }

    const auto value = parameter->getValue();
    if (! same (value, knob.drawnValue) || ! same (modulated, knob.drawnModulatedValue))
    {
        knob.drawnValue = value;
        knob.drawnModulatedValue = modulated;
        knob.getLayerGroup()->repaintValueLayers();
    }
    if (isPointerOverControl() && ! parameterLabel->isBeingEdited())
        parameterLabel->updateText (1);
}
