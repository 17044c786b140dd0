#pragma once

#include "ui/kit/ZARLayeredShadow.h"
#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 28: a side-bar button, icon over caption, with a purple selection indicator half outside its
// left edge. Out of plain mode it adds separators, a gradient and glow while on, and its shadow; a
// caption with "Play" clips the button to a rounded top-right corner, one with "Stream" thickens the
// bottom separator (both ignoring case). Draws unbuffered so the glow stays live.
class ZARBSBrindle_LeftBarNavButton : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_LeftBarNavButton (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    bool plainMode = true;
    ZARLayeredShadow indicatorShadow; // glow of the selection indicator

private:
    void drawDecoration (juce::Graphics& g, bool on);
};
