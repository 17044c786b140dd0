/*
 * Replaces the inherited layouts with one attributed line, put together again at each paint from
 * the stored label and the current button text. The label's text and colour arrive through
 * setSecondaryText, which only stores them, so they show at the next paint.
 */
#include "ui/kit/button_styles/ZARBS_TextOneLabelled.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

ZARBS_TextOneLabelled::ZARBS_TextOneLabelled (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARBS_TextOne (owner, processorInterface)
{
}

void ZARBS_TextOneLabelled::setSecondaryText (const juce::String& text, juce::Colour colour)
{
    secondaryText = text;
    secondaryColour = colour.getARGB();
}

void ZARBS_TextOneLabelled::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto colour = ZARButtonStyleDrawing::stateColour (*this, button->getToggleState(), shouldDrawButtonAsHighlighted);

    // Without this, every paint would append another copy of the line.
    labelledText.clear();
    labelledText.append (secondaryText, font, juce::Colour (secondaryColour));
    labelledText.append ("  "); // in the label's font and colour
    labelledText.append (button->getButtonText(), font, juce::Colour (colour));
    labelledText.setJustification (juce::Justification::centred);
    labelledText.draw (g, button->getLocalBounds().toFloat());
}
