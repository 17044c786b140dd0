#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 1: the raised pill in red and orange when on; pressing does not change it.
class ZARBS_NeumorphicTextRed : public ZARButtonStyleBase
{
public:
    ZARBS_NeumorphicTextRed (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Empty until the first resize; the shadow follows it.
    juce::Path outlinePath;
};
