#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 13: a raised disc around an icon recoloured by state; pressing does not change it. It names a
// 24 by 24 size, which the button never applies since the size is not fixed.
class ZARBS_NeumorphicSVG : public ZARButtonStyleBase
{
public:
    ZARBS_NeumorphicSVG (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Empty until the first resize; the shadow follows it.
    juce::Path outlinePath;

    juce::Rectangle<int> getFixedBounds() const override { return { 0, 0, 24, 24 }; }
};
