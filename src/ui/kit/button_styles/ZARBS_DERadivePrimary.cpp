/*
 * Paints the button in layers: a filled rounded box, its rim, the icon if there is one, then the
 * text. The constructor only picks the font and corner size, which paint reads each time along
 * with the button's current size and text.
 */
#include "ui/kit/button_styles/ZARBS_DERadivePrimary.h"

#include "ui/kit/button_styles/ZARDERadiveDrawing.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
// Hover keeps the same grey and lowers the alpha from 0xff to 0x4c, 76 of 255 or about 30 percent.
constexpr juce::uint32 boxFill = 0xff494949, boxFillHovered = 0x4c494949;
constexpr juce::uint32 boxRim = 0xffacacac, boxRimHovered = 0x4cacacac;
constexpr juce::uint32 ink = 0xffd9d9d9;
constexpr float iconInsetX = 2.0f; // beside a text the icon sits at the left, a square of h from there
} // namespace

ZARBS_DERadivePrimary::ZARBS_DERadivePrimary (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::monoFont12();
    cornerSize = 5.0f;
}

void ZARBS_DERadivePrimary::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto box = ZARButtonStyleDrawing::insetBox (w, h);
    const auto k = ZARDERadiveDrawing::cornerFor (cornerSize, w, h);

    g.setColour (juce::Colour (shouldDrawButtonAsHighlighted ? boxFillHovered : boxFill));
    g.fillRoundedRectangle (box, k);
    g.setColour (juce::Colour (shouldDrawButtonAsHighlighted ? boxRimHovered : boxRim));
    g.drawRoundedRectangle (box, k, 1.0f);

    g.setFont (font);
    g.setColour (juce::Colour (ink));

    const auto text = button->getButtonText();
    // Text made of spaces alone counts as no text, so the icon then takes the middle of the
    // button.
    const auto hasText = text.trimStart().isNotEmpty();
    if (ZARButtonStyleDrawing::holdsSvgData (firstIcon))
    {
        firstIcon.setColour (ink);
        // At h = 24 an icon beside text is centred on x = 2 + 12 = 14; alone in a width of 80 it
        // is centred on 40.
        const auto centreX = hasText ? iconInsetX + (float) h / 2.0f : (float) w / 2.0f;
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, centreX, (float) h / 2.0f);
    }
    // Centred on the whole button, so the icon does not shift the text.
    if (hasText)
        g.drawText (text.toUpperCase(), 0, 0, w, h, juce::Justification::centred, true);
}
