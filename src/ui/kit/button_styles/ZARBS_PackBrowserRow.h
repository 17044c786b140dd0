#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

// Style id 23: a rounded card with an icon, a title-cased pack name and a shadow.
class ZARBS_PackBrowserRow : public ZARButtonStyleBase
{
public:
    ZARBS_PackBrowserRow (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonResized() override;

    // The name as shown: every word capitalised, known unit and acronym spellings kept, and the maker's
    // two-letter pack prefix ("TW - ") restored to capitals.
    static juce::String displayName (const juce::String& packName);
};
