/*
 * Supplies the steps from which the rotary faces build their paint: discs, gradients, shadows,
 * conic textures and the pointer, all placed around the centre. A face fills its shadows through
 * addEntry in its constructor, then calls the steps from back to front, as later ones cover
 * earlier ones. Discs are given by diameter, the pointer by radii.
 */
#include "ui/controls/layers/ZARRotaryKnobFaceBase.h"

#include "ui/kit/ZARDrawingHelpers.h"

ZARRotaryKnobFaceBase::ZARRotaryKnobFaceBase (ZARParameterKnob& knob, juce::Point<float> faceCentre, float faceDiameter)
    : ZARKnobLayerBase (knob)
    , centre (faceCentre)
    , diameter (faceDiameter)
{
}

juce::Path ZARRotaryKnobFaceBase::disc (float discDiameter) const
{
    juce::Path p;
    p.addEllipse (centre.x - discDiameter / 2.0f, centre.y - discDiameter / 2.0f, discDiameter, discDiameter);
    return p;
}

void ZARRotaryKnobFaceBase::fillDiscVertically (juce::Graphics& g, float discDiameter, juce::uint32 top, juce::uint32 bottom) const
{
    // The ramp is tied to the disc's own top and bottom, so both colours are reached at its edge
    // whatever the diameter.
    g.setGradientFill (juce::ColourGradient (juce::Colour (top), centre.x, centre.y - discDiameter / 2.0f,
                                             juce::Colour (bottom), centre.x, centre.y + discDiameter / 2.0f, false));
    g.fillPath (disc (discDiameter));
}

void ZARRotaryKnobFaceBase::drawShadow (juce::Graphics& g, ZARLayeredShadow& shadow, const juce::Path& shape)
{
    // Never invalidated: the image of the first paint is repeated whatever the shape does later.
    shadow.draw (g, getLocalBounds(), shape);
}

void ZARRotaryKnobFaceBase::drawRimShadows (juce::Graphics& g, ZARLayeredShadow& first, ZARLayeredShadow& second)
{
    // The inset follows the layer's width, not the face: a layer 200 wide gives 1 pixel, so a
    // 60-pixel face gets a 58-pixel rim. The lower limit of 0 keeps a tiny face on a wide layer
    // from getting a negative size.
    const auto inset = 0.005f * (float) getWidth();
    const auto side = juce::jmax (diameter - 2.0f * inset, 0.0f);
    juce::Path rim;
    rim.addEllipse (centre.x - diameter / 2.0f + inset, centre.y - diameter / 2.0f + inset, side, side);
    drawShadow (g, first, rim);
    drawShadow (g, second, rim);
}

void ZARRotaryKnobFaceBase::fillConicTexture (juce::Graphics& g, float clip, int square, float rotation, Stops stops) const
{
    juce::ColourGradient gradient;
    gradient.point1 = { centre.x - clip / 2.0f, centre.y };
    gradient.point2 = { centre.x + clip / 2.0f, centre.y };
    for (const auto& [position, colour] : stops)
        gradient.addColour (position, juce::Colour (colour));

    // Restores the clip region on return; otherwise later steps, such as the pointer, would be cut
    // to this disc.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (disc (clip));
    // The corner is rounded to whole pixels: centre.x 52 and square 46 give 29. The square must
    // not be smaller than clip, or the edge of the disc stays unpainted.
    const juce::Rectangle<int> area (juce::roundToInt (centre.x - (float) square / 2.0f),
                                     juce::roundToInt (centre.y - (float) square / 2.0f), square, square);
    fillConicGradient (g, gradient, area, rotation);
}

void ZARRotaryKnobFaceBase::drawPointer (juce::Graphics& g, float angle, float outerRadius, float innerRadius, float thickness) const
{
    juce::Path pointer;
    pointer.startNewSubPath (pointOnCircle (centre, outerRadius, angle));
    pointer.lineTo (pointOnCircle (centre, innerRadius, angle));
    g.setColour (juce::Colour (0xffc9c9d2));
    // Rounded caps add half the thickness at both ends: radii 10 and 6 with thickness 2.5 cover
    // about 11.25 down to 4.75.
    g.strokePath (pointer, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void ZARRotaryKnobFaceBase::addEntry (ZARLayeredShadow& shadow, juce::uint32 colour, int x, int y, int radius)
{
    ZARShadowEntry entry;
    entry.colour = colour;
    entry.offsetX = x;
    entry.offsetY = y;
    entry.radius = radius;
    shadow.addShadowEntry (entry);
}
