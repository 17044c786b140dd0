#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 34: an icon and its caption centred as one group, side by side or stacked. Without an icon
// it draws nothing, not even the caption. Pressing changes nothing.
class ZARBSBrindle_TextAndSVGCentered : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_TextAndSVGCentered (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The group's left margin for a caption of width textW beside an icon of width iconW: negative when
    // the group is wider than the button, which then overhangs both edges alike.
    static float sideBySideMargin (int w, float textW, float iconW, float gap);

    float iconTextGap = 7.0f;
    float groupOffsetX = 0.0f; // moves icon and caption together
    bool iconAboveText = false;
};
