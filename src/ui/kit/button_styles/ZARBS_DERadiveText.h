#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 39: upper-case monospaced text only, dim while inactive (neither on nor pressed).
class ZARBS_DERadiveText : public ZARButtonStyleBase
{
public:
    ZARBS_DERadiveText (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
