/*
 * Chooses one of two icons by toggle state, recolours it and draws it in the middle of the button.
 */
#include "ui/kit/button_styles/ZARBS_FlatDualSVG.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

ZARBS_FlatDualSVG::ZARBS_FlatDualSVG (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xffe4e4eb, 0xffa6aec0, 0xff6f788a, 0xff8d7aff);
}

void ZARBS_FlatDualSVG::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto on = button->getToggleState();
    // Held by reference so that the colour is set on the style's own icon, not on a copy. The icon
    // not chosen keeps the colour from its last paint.
    auto& icon = on ? secondIcon : firstIcon;
    icon.setColour (ZARButtonStyleDrawing::flatStateColour (*this, on, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, true));
    ZARButtonStyleDrawing::drawIconCentredOn (g, icon, (float) button->getWidth() / 2.0f, (float) button->getHeight() / 2.0f);
}
