#pragma once

#include "ui/controls/ZARParameterControlBase.h"
#include "ui/kit/ZARLabel.h"

// The name / value line of a parameter control. Display modes: 0 the name (or customText), 1 the value
// text with its unit, 2 the value moved by a modulator slot's amount, 3 by that amount times a
// multiplier. The random mode and the lock brackets belong to the full label.
class ZARParameterLabel : public ZARLabel,
                          public ZARParameterControlBase
{
public:
    explicit ZARParameterLabel (ZARProcessorInterface* processorInterface);

    void updateText (int mode, int modulatorSlot = -1, float multiplier = 1.0f);
    int getDisplayMode() const noexcept { return displayMode; }

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;

    juce::String customText;

private:
    int displayMode = 0;
    int displaySlot = -1;
    float displayMultiplier = 1.0f;
};
