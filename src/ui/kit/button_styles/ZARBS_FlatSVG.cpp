/*
 * Recolours a single icon from the style's state colours and draws it in the middle of the button.
 */
#include "ui/kit/button_styles/ZARBS_FlatSVG.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

ZARBS_FlatSVG::ZARBS_FlatSVG (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xfff2f2f5, 0xffa6aec0, 0xff6f788a, 0xff8d7aff);
}

void ZARBS_FlatSVG::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // The pressed flag is passed as false whatever the button does, which keeps a press from
    // changing the colour.
    firstIcon.setColour (ZARButtonStyleDrawing::flatStateColour (*this, button->getToggleState(), shouldDrawButtonAsHighlighted, false, false));
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) button->getWidth() / 2.0f, (float) button->getHeight() / 2.0f);
}
