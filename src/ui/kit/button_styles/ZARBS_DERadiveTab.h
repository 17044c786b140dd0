#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 38: a tab of upper-case monospaced text on a dark box that shows only while the tab is
// active (on or pressed); hover brightens an active box and hints an inactive one.
class ZARBS_DERadiveTab : public ZARButtonStyleBase
{
public:
    ZARBS_DERadiveTab (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
