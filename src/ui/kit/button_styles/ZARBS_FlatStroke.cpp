/*
 * Settles one outline colour from the state, derives the content colour from it, then draws icon,
 * text and outline in that order. The outline comes last, so it lies over any content that reaches
 * the edge.
 */
#include "ui/kit/button_styles/ZARBS_FlatStroke.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

ZARBS_FlatStroke::ZARBS_FlatStroke (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xff353d47, 0xff8d7aff, 0xff8d7aff, 0xffa68bfa);
    font = ZARFonts::uiFont12();
    cornerSize = 7.0f;
}

void ZARBS_FlatStroke::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto active = shouldDrawButtonAsDown || button->getToggleState();
    const auto stroke = active ? (shouldDrawButtonAsHighlighted ? onOverColour : onColour)
                               : (shouldDrawButtonAsHighlighted ? offOverColour : offColour);
    // While active, content and outline share a colour. Otherwise hover recolours the outline
    // alone.
    const auto content = active ? stroke : contentColour;
    const auto text = button->getButtonText();
    const auto hasText = text.trim().isNotEmpty();

    if (ZARButtonStyleDrawing::holdsSvgData (firstIcon))
    {
        // Beside text the icon sits at the left, a square's width in.
        const auto x = (hasText ? (float) h / 2.0f + 2.0f : (float) w / 2.0f) + iconOffset.x;
        firstIcon.setColour (content);
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, x, (float) h / 2.0f + iconOffset.y);
    }

    if (hasText)
    {
        g.setColour (juce::Colour (content));
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    }

    g.setColour (juce::Colour (stroke));
    // Keeps the corners from exceeding half the shorter side: at 60 by 10 the radius is 5, not 7.
    const auto radius = juce::jmin (cornerSize, (float) w / 2.0f, (float) h / 2.0f);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), radius, 1.0f);
}
