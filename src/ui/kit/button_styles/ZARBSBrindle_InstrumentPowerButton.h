#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 29: a power switch with icon and caption; its box, with one rounded corner, shows only
// while hovered.
class ZARBSBrindle_InstrumentPowerButton : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_InstrumentPowerButton (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    bool roundTopLeft = true; // the other three corners are always square
};
