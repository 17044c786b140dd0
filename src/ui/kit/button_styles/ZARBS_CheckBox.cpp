/*
 * Draws a fixed-size box, a mark over it when on, and a label to its right. The box takes its
 * colour from the inherited state colours, which the constructor leaves as they are, while label
 * and mark keep one colour throughout.
 */
#include "ui/kit/button_styles/ZARBS_CheckBox.h"

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
// Centred at y 12, so it lines up with the vertically centred label when the button is 24 high.
const juce::Rectangle<float> box { 0.0f, 4.0f, 16.0f, 16.0f };
constexpr float boxCornerSize = 4.0f;
constexpr juce::Point<float> checkCentre { 8.0f, 13.0f };
constexpr juce::uint32 labelColour = 0xfff2f2f5;
// Leaves 8 pixels between the right edge of the box and the label.
constexpr int labelX = 24;
} // namespace

ZARBS_CheckBox::ZARBS_CheckBox (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::uiFont10();
    // Kept white: the mark is never recoloured.
    firstIcon = ZARSVGIcon (ZARBinaryAssets::checkMark().data, ZARBinaryAssets::checkMark().size);
}

void ZARBS_CheckBox::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    const auto on = button->getToggleState();

    // A press is passed on as hover, so the box keeps its highlighted colour while the button is
    // held.
    g.setColour (juce::Colour (ZARButtonStyleDrawing::stateColour (*this, on, active)));
    g.fillRoundedRectangle (box, boxCornerSize);
    if (on)
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, checkCentre.x, checkCentre.y);

    g.setColour (juce::Colour (labelColour));
    g.setFont (font);
    // A button narrower than 24 gets a label width of zero instead of a negative one.
    g.drawText (button->getButtonText(), labelX, 0, juce::jmax (button->getWidth() - labelX, 0), button->getHeight(),
                juce::Justification::centredLeft, true);
}
