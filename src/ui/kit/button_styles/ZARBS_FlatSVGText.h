#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 11: an icon and the button text as one group placed by its own justification, with an
// optional rounded border that lightens on hover. A press shows the on-while-highlighted colour.
class ZARBS_FlatSVGText : public ZARButtonStyleBase
{
public:
    ZARBS_FlatSVGText (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int groupJustification = juce::Justification::centred; // only the horizontal bits count
    int iconTextGap = 6;
    int groupOffsetX = 0;
    int iconWidth = -1; // -1 measures the icon
    juce::Font textFont;
    bool drawBorder = false;
    juce::uint32 borderColour = 0xff434c5a;
    float borderCornerSize = 4.0f;
    float borderThickness = 1.0f;
};
