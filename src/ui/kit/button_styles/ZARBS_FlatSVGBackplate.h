#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 8: an icon on a rounded plate; the icon keeps the colour its owner gave it.
class ZARBS_FlatSVGBackplate : public ZARButtonStyleBase
{
public:
    ZARBS_FlatSVGBackplate (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
