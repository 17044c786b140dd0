#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 9: an icon in fixed palette colours, whatever the style's own colours.
class ZARBS_FlatSVGPrimaryColor : public ZARButtonStyleBase
{
public:
    ZARBS_FlatSVGPrimaryColor (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
