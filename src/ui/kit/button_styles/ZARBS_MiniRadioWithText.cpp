/*
 * Draws a small dot near the left edge and a label after it, both in the one colour picked from
 * toggle and hover state.
 */
#include "ui/kit/button_styles/ZARBS_MiniRadioWithText.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr int dotX = 1, dotSize = 6, dotAboveCentre = 3;
constexpr int radioLabelX = 12;
} // namespace

ZARBS_MiniRadioWithText::ZARBS_MiniRadioWithText (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xfff2f2f5, 0xffc9c9d2, 0xff8d7aff, 0xffa68bfa);
    font = ZARFonts::uiFont10();
}

void ZARBS_MiniRadioWithText::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();
    // At h = 20 the dot runs from y = 7 to 13, centred on 10.
    const auto dot = juce::Rectangle<int> (dotX, h / 2 - dotAboveCentre, dotSize, dotSize).toFloat();

    g.setColour (juce::Colour (ZARButtonStyleDrawing::stateColour (*this, on, shouldDrawButtonAsHighlighted)));
    if (on)
        g.fillEllipse (dot);
    // The ring is drawn in both states, so the dot keeps its outer size when it fills.
    g.drawEllipse (dot, 1.0f);

    g.setFont (font);
    // The label needs no colour of its own, since the dot's is still set. It starts at 12, clear
    // of the dot's edge at 7.
    g.drawText (button->getButtonText(), radioLabelX, 0, w - radioLabelX, h, juce::Justification::centredLeft, true);
}
