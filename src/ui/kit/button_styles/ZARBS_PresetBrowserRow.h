#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 22: a pill-shaped list row with its text at a fixed place.
class ZARBS_PresetBrowserRow : public ZARButtonStyleBase
{
public:
    ZARBS_PresetBrowserRow (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
