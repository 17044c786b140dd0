#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 20: a 16 x 16 rounded box with a white check mark while on, and the label to its right. The
// box stays at the top of a tall button; only the label is centred vertically.
class ZARBS_CheckBox : public ZARButtonStyleBase
{
public:
    ZARBS_CheckBox (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
