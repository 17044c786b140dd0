#pragma once

#include "ui/controls/ZARValueTreeControlBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZARKnobContainer;

// The small depth knob of a knob container: the amount of one modulator slot on the container's
// parameter, bound to that amount's node property. Its own menu and drop handling belong to the full widget.
class ZARModulationSlider : public juce::Slider,
                            public ZARValueTreeControlBase
{
public:
    ZARModulationSlider (ZARProcessorInterface* processorInterface, ZARKnobContainer* owner);

    void handlePropertyChanged (const juce::Identifier&) override;
    void valueChanged() override;

    ZARKnobContainer* const owner;
    int modulatorSlot = -1;
    int parameterIndex = -1;
};
