#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 21: a pill-shaped tag chip; while pressed it previews the opposite of its toggle state.
class ZARBS_PresetBrowserTag : public ZARButtonStyleBase
{
public:
    ZARBS_PresetBrowserTag (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
