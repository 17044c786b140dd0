/*
 * Draws a row that is bare text until it is hovered or on, when a pill appears behind the name.
 * The pill depends on the current size and is built inside paint, so this style needs no resize
 * step and caches no geometry.
 */
#include "ui/kit/button_styles/ZARBS_PresetBrowserRow.h"

#include "constants/ZARFonts.h"

ZARBS_PresetBrowserRow::ZARBS_PresetBrowserRow (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::uiFont12();
}

void ZARBS_PresetBrowserRow::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = (float) button->getHeight();

    juce::Path pill;
    // Half a pixel in on each side, so the 1-pixel stroke stays inside the button. At height 28
    // the pill is 27 high with radius 13.5, which makes the ends full half circles.
    pill.addRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), juce::jmax (h - 1.0f, 0.0f), h / 2.0f - 0.5f);

    // Toggle state is tested first, so hovering a row that is on changes nothing.
    if (button->getToggleState())
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8d7aff), 0.0f, 0.0f, juce::Colour (0xff665cea), 0.0f, h, false));
        g.fillPath (pill);
        g.setColour (juce::Colour (0xff8d7aff));
        g.strokePath (pill, juce::PathStrokeType (1.0f));
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (juce::Colour (0xff282c33));
        g.fillPath (pill);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6f788a), 0.0f, 0.0f, juce::Colour (0xff434c5a), 0.0f, h, false));
        g.strokePath (pill, juce::PathStrokeType (1.0f));
    }

    // Rows line up in a list, so the name sits at the same place whatever the row's width.
    g.setFont (font);
    g.setColour (juce::Colour (0xffe4e4eb));
    g.drawText (button->getButtonText(), 14, 7, 200, 14, juce::Justification::centredLeft, true);
}
