/*
 * Fills a rounded plate chosen by toggle and hover state, then draws the icon over it.
 */
#include "ui/kit/button_styles/ZARBS_FlatSVGBackplate.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

ZARBS_FlatSVGBackplate::ZARBS_FlatSVGBackplate (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    // Off shows no plate: the off colour is the plate colour made fully transparent.
    setStateColours (0x004e5765, 0xff282c33, 0xff4e5765, 0xff434c5a);
}

void ZARBS_FlatSVGBackplate::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button->getWidth();
    const auto h = (float) button->getHeight();
    // On is tested first, so hover makes no difference while on and paint does not read
    // onOverColour. Off without hover still fills, but with alpha 0, which leaves no mark.
    const auto plate = button->getToggleState() ? onColour : (shouldDrawButtonAsHighlighted ? offOverColour : offColour);

    g.setColour (juce::Colour (plate));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, w / 2.0f, h / 2.0f);
}
