#pragma once

#include "ui/kit/button_styles/ZARBS_TextOne.h"

// Style id 16: one centred line made of a secondary label in its own colour, two blanks and the button
// text in the state colour. The blanks stay even without a label, so the text then sits slightly right
// of centre. The text style's own fields are kept but not used.
class ZARBS_TextOneLabelled : public ZARBS_TextOne
{
public:
    ZARBS_TextOneLabelled (juce::Button& owner, ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void setSecondaryText (const juce::String& text, juce::Colour colour) override;

    juce::AttributedString labelledText; // rebuilt at every paint
    juce::String secondaryText;
    juce::uint32 secondaryColour = 0xffe4e4eb;
};
