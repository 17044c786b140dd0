#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 36: a row of a pop-up list, filled when on, dark and outlined when hovered, with an optional
// leading icon. Pressing changes nothing.
class ZARBSBrindle_ContentPopupRow : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_ContentPopupRow (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
