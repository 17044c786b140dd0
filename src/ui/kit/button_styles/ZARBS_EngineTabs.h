#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 24: a rounded tab with a dark gradient body while selected and an optional icon in front of
// its text. Pressing changes nothing.
class ZARBS_EngineTabs : public ZARButtonStyleBase
{
public:
    ZARBS_EngineTabs (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // Empty until the first resize; until then only text and icon are drawn.
    juce::Path outlinePath;

    // Where the icon's text starts for a text of width textW: at most w, left of the middle by a third of
    // the text. Negative for a text much wider than the button.
    static float textStartX (int w, float textW);
    static constexpr float iconOffsetX = 15.0f; // icon centre left of the text start
};
