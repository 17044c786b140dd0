#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 14: the pill with its disc of style 2 around an icon instead of text; the icon turns light
// once the button has been painted on.
class ZARBS_NeumorphicSVGAlt1 : public ZARButtonStyleBase
{
public:
    ZARBS_NeumorphicSVGAlt1 (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Empty until the first resize; the shadow follows it.
    juce::Path outlinePath;
};
