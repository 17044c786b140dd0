#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 33: a filled tab with a swept right edge and an icon; purple when on, near black when off.
// No text.
class ZARBSBrindle_DistortionTabRight : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_DistortionTabRight (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
