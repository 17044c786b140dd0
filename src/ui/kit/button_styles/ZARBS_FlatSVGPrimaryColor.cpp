/*
 * Picks one of four fixed colours from the pressed, toggle and hover flags, then draws the icon in
 * it.
 */
#include "ui/kit/button_styles/ZARBS_FlatSVGPrimaryColor.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

ZARBS_FlatSVGPrimaryColor::ZARBS_FlatSVGPrimaryColor (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
}

void ZARBS_FlatSVGPrimaryColor::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto on = button->getToggleState();
    // This colour remains only when the button is on and neither pressed nor hovered; the tests
    // below cover the other cases, a press first.
    juce::uint32 colour = 0xff6f788a;
    if (shouldDrawButtonAsDown)
        colour = 0xfff2f2f5;
    else if (! on)
        colour = shouldDrawButtonAsHighlighted ? 0xff8d7aff : 0xffa68bfa;
    else if (shouldDrawButtonAsHighlighted)
        colour = 0xfff2f2f5;

    firstIcon.setColour (colour);
    // Whole-number halves: a width of 25 gives 12, not 12.5.
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) (button->getWidth() / 2), (float) (button->getHeight() / 2));
}
