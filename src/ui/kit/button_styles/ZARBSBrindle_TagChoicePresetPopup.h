#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 37: a dark 124 x 30 capsule with a caption and a drop-down chevron, painted at that size
// whatever size the button has: it answers the size but does not ask the button to take it. A press
// counts as hover.
class ZARBSBrindle_TagChoicePresetPopup : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_TagChoicePresetPopup (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Rectangle<int> getFixedBounds() const override { return { 0, 0, 124, 30 }; }

    ZARSVGIcon chevronIcon;
};
