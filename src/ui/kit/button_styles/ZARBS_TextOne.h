#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 15: only text, with an optional rounded background, laid out as one padded line, two lines
// split at the first line break, or turned on its side. Pressing changes nothing.
class ZARBS_TextOne : public ZARButtonStyleBase
{
public:
    ZARBS_TextOne (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    bool drawBackground = false;
    juce::uint32 backgroundColour = 0;
    bool verticalText = false; // reads from bottom to top
    int horizontalPadding = 0; // single-line layout only
    int verticalPadding = 0;
};
