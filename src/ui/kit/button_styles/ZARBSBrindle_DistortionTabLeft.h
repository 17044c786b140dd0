#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 32: a filled tab with a swept left edge and an icon; purple on or off, grey only while an
// off tab is hovered. No text.
class ZARBSBrindle_DistortionTabLeft : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_DistortionTabLeft (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
