#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 25: a rounded outline with its text turned on its side, reading upwards. The outline is the
// only state feedback; a press previews the state the click will give.
class ZARBS_VerticalPill : public ZARButtonStyleBase
{
public:
    ZARBS_VerticalPill (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
