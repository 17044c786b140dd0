/*
 * Draws nothing but the text, so its colour alone has to show the state. Paint works out that
 * colour first and hands the drawing to the inset text helper shared with the tab style.
 */
#include "ui/kit/button_styles/ZARBS_DERadiveText.h"

#include "ui/kit/button_styles/ZARDERadiveDrawing.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr juce::uint32 textInk = 0xfff2f2f5;
// Out of 255 these are 76 and 128, so hover lifts inactive text from about 30 to 50 percent.
constexpr juce::uint8 inactiveAlpha = 0x4c, inactiveHoveredAlpha = 0x80;
} // namespace

ZARBS_DERadiveText::ZARBS_DERadiveText (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::monoFont12();
}

void ZARBS_DERadiveText::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto active = button->getToggleState() || shouldDrawButtonAsDown;
    juce::Colour colour (textInk);
    // Hover works in opposite directions: active text gets darker, inactive text gets more opaque.
    if (active)
        colour = shouldDrawButtonAsHighlighted ? ZARButtonStyleDrawing::darkened (colour) : colour;
    else
        colour = colour.withAlpha (shouldDrawButtonAsHighlighted ? inactiveHoveredAlpha : inactiveAlpha);

    g.setFont (font);
    g.setColour (colour);
    ZARDERadiveDrawing::drawInsetText (g, *button);
}
