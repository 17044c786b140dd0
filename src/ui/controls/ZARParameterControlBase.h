#pragma once

#include "parameters/ZARParameter.h"

class ZARProcessorInterface;

// Ties a widget to one of the host parameters, chosen by parameter index. The parameter's four
// notifications become handle calls, filtered to the attached parameter's ID; the widget writes back
// with writeParameterValue. A widget hears its own writes, so its handlers must be idempotent.
// Message thread only.
class ZARParameterControlBase : public ZARParameter::Listener
{
public:
    explicit ZARParameterControlBase (ZARProcessorInterface* processorInterface);
    ~ZARParameterControlBase() override;

    // Moves the listener to the parameter at `index`, then hands the widget its value at once.
    void attachToParameter (int index);

    void parameterValueChanged (const juce::String& parameterID) override;
    void mappingSkipModelChanged (const juce::String& parameterID) override;
    void modulatorConnectionChanged (const juce::String& parameterID, int modulatorSlot) override;
    void lockStateChanged (const juce::String& parameterID) override;

    virtual void handleParameterValueChanged (float normalisedValue, float plainValue) = 0;
    virtual void handleParameterAttached() {}
    virtual void handleMappingSkipModelChanged() {}
    virtual void handleModulatorConnectionChanged() {}
    virtual void handleLockStateChanged() {}

    // One user edit as the host expects it: begin gesture, the value, host notification, end gesture.
    void writeParameterValue (float normalisedValue);

    int getParameterIndex() const noexcept { return parameterIndex; }
    bool isAttached() const noexcept { return attached; }
    ZARParameter* getParameter() const noexcept { return parameter; }
    ZARProcessorInterface* getParameterProcessor() const noexcept { return processor; }

    // The parameter right-click menu offers "Lock" / "Unlock" for this control.
    bool offersLockItem = false;

protected:
    int parameterIndex = -1;
    bool attached = false;
    ZARParameter* parameter = nullptr;
    ZARProcessorInterface* processor;

private:
    bool isForThisControl (const juce::String& parameterID) const;

    JUCE_DECLARE_NON_COPYABLE (ZARParameterControlBase)
};
