#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 18: a 6 x 6 radio dot, a ring while off and filled while on, with a label of the same colour
// to its right. Pressing changes nothing.
class ZARBS_MiniRadioWithText : public ZARButtonStyleBase
{
public:
    ZARBS_MiniRadioWithText (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
