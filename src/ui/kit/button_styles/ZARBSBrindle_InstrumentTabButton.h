#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 27: an icon at the left and centred text on no background; only an idle off tab is dimmed.
class ZARBSBrindle_InstrumentTabButton : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_InstrumentTabButton (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
