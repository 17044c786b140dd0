#pragma once

#include "ui/controls/ZARParameterKnob.h"
#include "ui/kit/ZARComponent.h"

// A knob or slider with its labels and modulation widgets, styled by an integer knob type.
class ZARKnobContainer : public ZARComponent
{
public:
    explicit ZARKnobContainer (ZARProcessorInterface* processorInterface);
    ~ZARKnobContainer() override;

    ZARParameterKnob& getKnob() noexcept { return knob; }

    // The modulator slot of the modulation slider, −1 while it is unbound; the knob's modulation layers draw it.
    int getModulatorSlot() const noexcept { return modulatorSlot; }
    void setModulatorSlot (int slot) { modulatorSlot = slot; }

private:
    ZARParameterKnob knob;
    int modulatorSlot = -1;

    JUCE_DECLARE_NON_COPYABLE (ZARKnobContainer)
};
