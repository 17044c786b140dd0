/*
 * Keeps one widget tied to one processor parameter. Attaching looks the parameter up by index,
 * registers as its listener and pushes the present state into the handle calls; later
 * notifications pass an ID check before they reach the widget. Edits travel the other way through
 * writeParameterValue. While nothing is attached, `parameter` is null, and the methods test for
 * that before using it.
 */
#include "ui/controls/ZARParameterControlBase.h"

#include "core/ZARProcessorInterface.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "parameters/ZARVeloxenParameterTable.h"

ZARParameterControlBase::ZARParameterControlBase (ZARProcessorInterface* processorInterface)
    : processor (processorInterface)
{
}

ZARParameterControlBase::~ZARParameterControlBase()
{
    // The parameter would go on notifying a destroyed object if this listener stayed registered.
    if (attached && parameter != nullptr)
        parameter->removeListener (this);
}

void ZARParameterControlBase::attachToParameter (int index)
{
    // Unregister before `parameter` is overwritten; afterwards nothing leads back to the old one.
    if (attached && parameter != nullptr)
        parameter->removeListener (this);

    parameterIndex = index;
    auto* parameters = processor != nullptr ? processor->getParameterManager() : nullptr;
    parameter = parameters != nullptr ? parameters->getParameter (index) : nullptr;

    // An index without a parameter leaves the control detached rather than listening to nothing.
    attached = parameter != nullptr;
    if (! attached)
        return;

    parameter->addListener (this);
    // The attach hook must come before the first value: ZARParameterKnob takes over the
    // parameter's range there, and a value set earlier would be clipped to the old range.
    handleParameterAttached();
    handleParameterValueChanged (parameter->getValue(), parameter->getPlainValue());
}

bool ZARParameterControlBase::isForThisControl (const juce::String& parameterID) const
{
    // Out of range gives the empty ID, which names no parameter.
    return parameter != nullptr && parameterID == ZARVeloxenParameterIDs[parameterIndex];
}

void ZARParameterControlBase::parameterValueChanged (const juce::String& parameterID)
{
    // Read now, not taken from the notification: a posted notification may be older than the value.
    if (isForThisControl (parameterID))
        handleParameterValueChanged (parameter->getValue(), parameter->getPlainValue());
}

void ZARParameterControlBase::mappingSkipModelChanged (const juce::String& parameterID)
{
    if (isForThisControl (parameterID))
        handleMappingSkipModelChanged();
}

void ZARParameterControlBase::modulatorConnectionChanged (const juce::String& parameterID, int)
{
    if (isForThisControl (parameterID))
        handleModulatorConnectionChanged();
}

void ZARParameterControlBase::lockStateChanged (const juce::String& parameterID)
{
    if (isForThisControl (parameterID))
        handleLockStateChanged();
}

void ZARParameterControlBase::writeParameterValue (float normalisedValue)
{
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValue (normalisedValue);
    parameter->sendValueChangedMessageToListeners (normalisedValue);
    parameter->endChangeGesture();
}
