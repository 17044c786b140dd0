#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 6: an icon alone whose on colours are yellow; a press shows the on-while-highlighted colour.
class ZARBS_FlatSVGAlt : public ZARButtonStyleBase
{
public:
    ZARBS_FlatSVGAlt (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
