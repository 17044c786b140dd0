#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 4: a raised rounded box with text, an icon, or an icon and text as one centred group. Its
// four gradients are kept and only their end points move on resize. Pressing does not change it.
class ZARBS_NeumorphicV2 : public ZARButtonStyleBase
{
public:
    ZARBS_NeumorphicV2 (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Replaces the four gradients; darker gives the off face a deeper grey.
    void rebuildGradients (bool darker);

    // Empty until the first resize; the shadow follows it.
    juce::Path outlinePath;
    juce::ColourGradient offFillGradient;
    juce::ColourGradient offOutlineGradient;
    juce::ColourGradient onFillGradient;
    juce::ColourGradient onOutlineGradient;
};
