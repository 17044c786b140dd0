/*
 * Paints the strip a slider travels along, in one of two looks that differ in the order of fill
 * and shadow. A raised strip is filled over its shadow, an inset one has the shadow laid over its
 * fill. Both steps share one path, so their edges agree.
 */
#include "ui/controls/layers/ZARSliderTrack.h"

#include "constants/ZARFonts.h"

ZARSliderTrack::ZARSliderTrack (ZARParameterKnob& knob, Look trackLook, float corner, bool dryText)
    : ZARSliderLayer (knob)
    , look (trackLook)
    , cornerSize (corner)
    , drawsDryText (dryText)
{
}

void ZARSliderTrack::paint (juce::Graphics& g)
{
    const auto strip = roundedStrip (cornerSize);
    if (look == Look::raised)
    {
        // This branch returns early, so drawsDryText has no effect on a raised track.
        drawShadow (g, shadow, 19, strip);
        g.setColour (juce::Colour (0xffa6aec0));
        g.fillPath (strip);
        return;
    }

    if (drawsDryText)
    {
        g.setFont (ZARFonts::uiFont10());
        g.setColour (juce::Colour (0xffe4e4eb));
        // The label is placed in the layer's own coordinates, from its left edge and centred over
        // its full height, independently of the strip; text too long for the 26 pixels ends in an
        // ellipsis.
        g.drawText ("Dry", juce::Rectangle<float> (0.0f, 0.0f, 26.0f, (float) getHeight()), juce::Justification::centredLeft, true);
    }
    g.setColour (juce::Colour (0xff6f788a));
    g.fillPath (strip);
    // Inner shadow: over the fill.
    drawShadow (g, shadow, 17, strip);
}
