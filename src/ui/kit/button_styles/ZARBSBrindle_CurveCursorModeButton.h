#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 30: a dark rounded box with a shadow, outlined by hover, its icon coloured by the toggle
// state. No text.
class ZARBSBrindle_CurveCursorModeButton : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_CurveCursorModeButton (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
