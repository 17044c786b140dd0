/*
 * Paints a disc over the button's full bounds, then recolours the icon and draws it on top.
 */
#include "ui/kit/button_styles/ZARBS_FlatSVGFill.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

// No state colours are set here, so the icon uses those the base class starts with.
ZARBS_FlatSVGFill::ZARBS_FlatSVGFill (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
}

void ZARBS_FlatSVGFill::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button->getWidth();
    const auto h = (float) button->getHeight();
    const auto on = button->getToggleState();

    g.setColour (juce::Colour (on ? onCircleColour : offCircleColour));
    // The disc is round only when the button is square; otherwise it is an ellipse.
    g.fillEllipse (0.0f, 0.0f, w, h);

    firstIcon.setColour (ZARButtonStyleDrawing::flatStateColour (*this, on, shouldDrawButtonAsHighlighted, false, false));
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, w / 2.0f, h / 2.0f);
}
