/*
 * Paints an optional hover box first, then the caption and icon over it in a single colour taken
 * from the state colours set in the constructor. Only the box follows the button's size; caption
 * and icon sit at fixed pixels from the top-left corner.
 */
#include "ui/kit/button_styles/ZARBSBrindle_InstrumentPowerButton.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr float powerBoxCornerSize = 7.0f;
constexpr juce::uint32 boxBottomRight = 0xff353d47, boxTopLeft = 0xff282c33;
// Runs from y 6 to 15, so its middle, 10.5, is also the height of the icon centre.
const juce::Rectangle<int> captionArea { 22, 6, 60, 9 };
constexpr juce::Point<float> iconCentre { 11.0f, 10.5f };
} // namespace

ZARBSBrindle_InstrumentPowerButton::ZARBSBrindle_InstrumentPowerButton (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xff6f788a, 0xff6f788a, 0xff8d7aff, 0xffa68bfa);
}

void ZARBSBrindle_InstrumentPowerButton::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button->getWidth();
    const auto h = (float) button->getHeight();

    if (shouldDrawButtonAsHighlighted)
    {
        juce::Path box;
        // The same radius is passed in either case; with roundTopLeft false all four corners come
        // out square.
        box.addRoundedRectangle (0.0f, 0.0f, w, h, powerBoxCornerSize, powerBoxCornerSize, roundTopLeft, false, false, false);
        g.setGradientFill (ZARButtonStyleDrawing::opaqueGradient (boxBottomRight, { w, h }, boxTopLeft, { 0.0f, 0.0f }));
        g.fillPath (box);
    }

    const auto colour = ZARButtonStyleDrawing::stateColour (*this, button->getToggleState(), shouldDrawButtonAsHighlighted);
    // Has to come after the hover box, whose gradient would otherwise still be the fill when the
    // caption is drawn.
    g.setColour (juce::Colour (colour));
    firstIcon.setColour (colour);

    // The caption keeps the small face whatever font the owner puts in the style.
    g.setFont (ZARFonts::uiFont10());
    g.drawText (button->getButtonText(), captionArea, juce::Justification::centredLeft, true);
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, iconCentre.x, iconCentre.y);
}
