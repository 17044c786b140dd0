#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 7: an icon on a dark disc; the disc follows the toggle state only.
class ZARBS_FlatSVGFill : public ZARButtonStyleBase
{
public:
    ZARBS_FlatSVGFill (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::uint32 offCircleColour = 0xff282c33;
    juce::uint32 onCircleColour = 0xff1c1f24;
};
