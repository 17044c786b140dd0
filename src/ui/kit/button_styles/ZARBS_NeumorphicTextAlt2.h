#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 3: the raised pill with a flat grey face when off; pressing does not change it.
class ZARBS_NeumorphicTextAlt2 : public ZARButtonStyleBase
{
public:
    ZARBS_NeumorphicTextAlt2 (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Empty until the first resize; the shadow follows it.
    juce::Path outlinePath;
};
