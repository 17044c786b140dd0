#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 26: one tab of a strip of joined tabs. Its position in the strip chooses which single corner
// is rounded, whether it shows text, an icon or both, and how far the text keeps from the left; a
// position outside the strip's table draws only text. Pressing changes nothing.
class ZARBSSkarn_MBWidgetTab : public ZARButtonStyleBase
{
public:
    ZARBSSkarn_MBWidgetTab (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The left edge of the icon box beside the text, for a text of glyph width textW after inset i.
    static float iconBoxX (int w, int inset, float textW, bool compact);

    // Owners set the place in the strip; until then the tab draws as a plain text tab.
    int tabPosition = 1;
    bool compactLayout = false; // text over the full width, icon box 2 pixels further left
    float tabCornerSize = 16.0f;
};
