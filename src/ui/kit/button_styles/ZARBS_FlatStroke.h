#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 12: a rounded outline around an icon and text; a press counts as on. The text takes the
// font the graphics context carries, not the style's.
class ZARBS_FlatStroke : public ZARButtonStyleBase
{
public:
    ZARBS_FlatStroke (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::uint32 contentColour = 0xffe4e4eb; // icon and text while neither on nor pressed
    juce::Point<float> iconOffset;
};
