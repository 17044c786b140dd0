#pragma once

#include "ui/controls/ZARValueTreeControlBase.h"
#include "ui/kit/ZARLabel.h"

// A label bound to a node property; knob containers keep one hidden beside their parameter label.
class ZARPropertyLabel : public ZARLabel,
                         public ZARValueTreeControlBase
{
public:
    explicit ZARPropertyLabel (ZARProcessorInterface* processorInterface)
        : ZARLabel (processorInterface)
        , ZARValueTreeControlBase (processorInterface) {}

    void handlePropertyChanged (const juce::Identifier&) override { setText (getPropertyValue().toString(), juce::dontSendNotification); }
};
