#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 40: a grey box with upper-case monospaced text and an optional icon; it ignores the toggle
// state and turns translucent on hover.
class ZARBS_DERadivePrimary : public ZARButtonStyleBase
{
public:
    ZARBS_DERadivePrimary (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
