#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 31: one tab of a segmented row. The first tab (position 0) shows an icon under a rounded
// top-left corner, a middle tab (1) text between two dividers, the last tab (2) text under a rounded
// top-right corner; other positions draw text and a bottom line only.
class ZARBSBrindle_MBWidgetTab : public ZARButtonStyleBase
{
public:
    ZARBSBrindle_MBWidgetTab (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr int firstTab = 0, middleTab = 1, lastTab = 2;
    // Owners set the place in the row; until then the tab draws as a middle one.
    int tabPosition = middleTab;
};
