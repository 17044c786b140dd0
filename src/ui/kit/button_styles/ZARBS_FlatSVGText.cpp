/*
 * Lays out an icon, a gap and the text as one row, and draws all of it in a single state colour.
 * Paint measures the parts, finds the room left over in the button, and turns that into the row's
 * left edge. The icon and text are both placed from that edge, and the optional border goes on
 * last.
 */
#include "ui/kit/button_styles/ZARBS_FlatSVGText.h"

#include "constants/ZARFonts.h"
#include "constants/ZARPaletteShade.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

#include <cmath>

ZARBS_FlatSVGText::ZARBS_FlatSVGText (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
    , textFont (ZARFonts::uiFont12())
{
    setStateColours (0xfff2f2f5, 0xffc9c9d2, 0xff6f788a, 0xff8d7aff);
}

void ZARBS_FlatSVGText::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto text = button->getButtonText();
    const auto colour = ZARButtonStyleDrawing::flatStateColour (*this, button->getToggleState(), shouldDrawButtonAsHighlighted,
                                                                shouldDrawButtonAsDown, true);

    // A width set by the owner replaces the measured one for layout only; it does not scale the
    // icon here.
    const auto iconW = iconWidth != -1 ? (float) iconWidth : ZARButtonStyleDrawing::iconOutlineWidth (firstIcon);
    // Rounded up so that the text box is never narrower than the measured text.
    const auto textW = std::ceil (ZARButtonStyleDrawing::glyphWidth (text, textFont));
    // May be negative: a group wider than the button overhangs on the side its justification leaves open.
    const auto free = (float) w - ((float) iconTextGap + textW + iconW);

    // With w = 100, a text of 41, a gap of 6 and an icon of 13, free is 40. Centred gives offset
    // 20, so the icon is centred on 26.5 and the text starts at 39; right gives 40, and neither
    // bit leaves 0.
    auto offset = 0.0f;
    if ((groupJustification & juce::Justification::horizontallyCentred) != 0)
        offset = free / 2.0f;
    else if ((groupJustification & juce::Justification::right) != 0)
        offset = free;
    const auto x0 = (float) groupOffsetX + offset;

    g.setFont (textFont);
    g.setColour (juce::Colour (colour));
    g.drawText (text, juce::Rectangle<float> (x0 + iconW + (float) iconTextGap, 0.0f, juce::jmax (textW, 0.0f), (float) h),
                juce::Justification::centred, true);

    firstIcon.setColour (colour);
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, x0 + juce::jmax (iconW, 0.0f) / 2.0f, (float) h / 2.0f);

    if (drawBorder)
    {
        g.setColour (juce::Colour (shouldDrawButtonAsHighlighted ? paletteIndexForColour (borderColour) : borderColour));
        // Half a pixel in, so a line one pixel thick stays within the bounds.
        g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), borderCornerSize, borderThickness);
    }
}
