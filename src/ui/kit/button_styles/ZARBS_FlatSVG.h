#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 5: an icon alone, recoloured by toggle and hover; pressing does not change it.
class ZARBS_FlatSVG : public ZARButtonStyleBase
{
public:
    ZARBS_FlatSVG (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
