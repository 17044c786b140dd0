#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 2: a pill one pixel in that shows a disc inside when on; pressing does not change it.
class ZARBS_NeumorphicTextAlt1 : public ZARButtonStyleBase
{
public:
    ZARBS_NeumorphicTextAlt1 (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Empty until the first resize; the shadow follows it.
    juce::Path outlinePath;
};
