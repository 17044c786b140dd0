#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 19: a flat cell of the button row along the bottom of a rounded panel. It never latches:
// the constructor turns the button's click-toggling off, and that stays after the style is replaced.
class ZARBS_ActionableIssuePanelButton : public ZARButtonStyleBase
{
public:
    ZARBS_ActionableIssuePanelButton (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Set by the panel at every layout: the leftmost and rightmost cells round their bottom corner.
    bool isFirst = false;
    bool isLast = false;
};
