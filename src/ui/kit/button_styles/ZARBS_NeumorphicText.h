#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 0, every button's first style: a raised pill with a soft shadow and centred text.
class ZARBS_NeumorphicText : public ZARButtonStyleBase
{
public:
    ZARBS_NeumorphicText (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Empty until the first resize; the shadow follows it.
    juce::Path outlinePath;
};
