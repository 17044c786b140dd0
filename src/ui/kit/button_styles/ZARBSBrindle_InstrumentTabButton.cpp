/*
 * Resolves one colour from toggle state and hover, gives it to both the icon and the graphics
 * context, then draws the icon and the caption over it.
 */
#include "ui/kit/button_styles/ZARBSBrindle_InstrumentTabButton.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr juce::Point<float> tabIconCentre { 16.0f, 15.0f };
// A fixed height keeps the caption centred at y 15.5, beside the icon centre at 15, however tall
// the button is.
constexpr int textHeight = 31;
} // namespace

ZARBSBrindle_InstrumentTabButton::ZARBSBrindle_InstrumentTabButton (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xffa6aec0, 0xffe4e4eb, 0xffe4e4eb, 0xffe4e4eb);
    font = ZARFonts::uiFont10();
}

void ZARBSBrindle_InstrumentTabButton::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto colour = ZARButtonStyleDrawing::stateColour (*this, button->getToggleState(), shouldDrawButtonAsHighlighted);
    g.setColour (juce::Colour (colour));
    firstIcon.setColour (colour);
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, tabIconCentre.x, tabIconCentre.y);

    g.setFont (font);
    // Centred on the full width, with no room set aside for the icon; text that does not fit ends
    // in an ellipsis.
    g.drawText (button->getButtonText(), 0, 0, button->getWidth(), textHeight, juce::Justification::centred, true);
}
