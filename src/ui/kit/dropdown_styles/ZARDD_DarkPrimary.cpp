/*
 * Paints the dropdown's background as two vertical gradients, one filling the shape and one
 * stroking it, then has the base class add the dividers and arrow. Hover and text play no part.
 */
#include "ui/kit/dropdown_styles/ZARDD_DarkPrimary.h"

void ZARDD_DarkPrimary::paint (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Path shape, bool, juce::String, ZARProcessorInterface*)
{
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto midX = (float) (w / 2);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff434c5a), midX, 0.0f, juce::Colour (0xff353d47), midX, (float) h, false));
    g.fillPath (shape);

    // The rim goes on after the fill, which would otherwise cover its inner half.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6f788a), midX, 0.0f, juce::Colour (0xff434c5a), midX, (float) h, false));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    paintDividersAndArrow (g, w, h);
}
