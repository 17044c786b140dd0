/*
 * Paints an optional background and then the button text in the colour for toggle state and hover.
 * One of three layouts follows, tested in a fixed order: turned text first, then two lines if
 * there is a line break, otherwise one padded line.
 */
#include "ui/kit/button_styles/ZARBS_TextOne.h"

#include "constants/ZARFonts.h"

namespace
{
// A line ends at the first carriage return as well, so "\r\n" breaks split cleanly.
juce::String cutAtReturn (const juce::String& text)
{
    return text.upToFirstOccurrenceOf ("\r", false, false);
}
} // namespace

ZARBS_TextOne::ZARBS_TextOne (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::uiFont10();
}

void ZARBS_TextOne::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();
    const auto text = button->getButtonText();

    // Restores the context on return, so the rotation of the vertical layout does not reach later
    // drawing.
    juce::Graphics::ScopedSaveState saved (g);

    if (drawBackground)
    {
        // A disabled button keeps its background but lets some of what lies behind show through.
        const auto fill = juce::Colour (backgroundColour);
        // The new alpha, 191 of 255, replaces the colour's own alpha instead of scaling it.
        g.setColour (button->isEnabled() ? fill : fill.withAlpha ((juce::uint8) 0xbf));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
    }

    const auto colour = shouldDrawButtonAsHighlighted ? (on ? onOverColour : offOverColour)
                                                      : (on ? onColour : offColour);
    g.setColour (juce::Colour (colour));
    g.setFont (font);

    if (verticalText)
    {
        // The quarter turn sends (x, y) to (y, -x). For a button 20 wide and 80 high, the box from
        // x -80 to 0 and y 0 to 20 lands exactly on the button, with the text starting at the
        // bottom.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi));
        g.drawText (text, -h, 0, h, w, justification, true);
    }
    else if (text.containsAnyOf ("\n\r"))
    {
        // Integer halves: a height of 31 gives two lines of 15 and leaves the last pixel row free.
        const auto half = juce::jmax (h / 2, 0);
        g.drawText (cutAtReturn (text.upToFirstOccurrenceOf ("\n", false, false)), 0, 0, w, half, justification, true);
        g.drawText (cutAtReturn (text.fromFirstOccurrenceOf ("\n", false, false)), 0, half, w, half, justification, true);
    }
    else
    {
        // Padding counts on both sides, so width 100 with padding 8 leaves 84; too much padding
        // ends at 0, not below.
        g.drawText (text, horizontalPadding, verticalPadding, juce::jmax (w - 2 * horizontalPadding, 0),
                    juce::jmax (h - 2 * verticalPadding, 0), justification, true);
    }
}
