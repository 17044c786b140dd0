#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 10: the second icon when on, the first when off; a press recolours but never swaps them.
class ZARBS_FlatDualSVG : public ZARButtonStyleBase
{
public:
    ZARBS_FlatDualSVG (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
