#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 35: a two-segment switch, "Local" on the left and "Cloud" on the right, drawn at fixed
// positions within 212 x 22 (a narrower button cuts the right half). The selected half is purple: Local
// while off, Cloud while on; hovering darkens only the grey half. Pressing changes nothing.
class ZARBSBrindle_OnlineOfflineButton : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_OnlineOfflineButton (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    ZARSVGIcon locationIcon;
    ZARSVGIcon cloudIcon;
    ZARSVGIcon leftSegmentIcon;
    ZARSVGIcon rightSegmentIcon;

private:
    // Fill and outline in two passes, each recoloured afresh.
    static void drawSegment (juce::Graphics& g, ZARSVGIcon& segment, juce::Rectangle<float> area, juce::uint32 fill, juce::uint32 outline);
};
