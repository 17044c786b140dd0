/*
 * Recolours a single icon on each paint and centres it, with the pressed state taking part in the
 * choice of colour.
 */
#include "ui/kit/button_styles/ZARBS_FlatSVGAlt.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

ZARBS_FlatSVGAlt::ZARBS_FlatSVGAlt (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xffe4e4eb, 0xffa6aec0, 0xfffbcb15, 0xffa78500);
}

void ZARBS_FlatSVGAlt::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The colour is set before each draw, so one that an owner gives the icon directly lasts only
    // until the next paint.
    firstIcon.setColour (ZARButtonStyleDrawing::flatStateColour (*this, button->getToggleState(), shouldDrawButtonAsHighlighted,
                                                                 shouldDrawButtonAsDown, true));
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) button->getWidth() / 2.0f, (float) button->getHeight() / 2.0f);
}
