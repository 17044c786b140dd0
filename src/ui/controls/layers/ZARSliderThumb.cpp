/*
 * Paints one of seven slider thumbs at the point where the base layer's valueX() or valueY() puts
 * the value. The look is fixed at construction, and paint() only dispatches on it, so one class
 * serves all shapes and the grip, marker and tab painters take a flag for size or direction. No
 * position is stored here: each repaint asks for the value again, so the thumb follows the
 * parameter only when something repaints the layer. Markers, tabs and the pill take their place
 * across the travel from sliderBounds, while the grips start at the layer's own top edge.
 */
#include "ui/controls/layers/ZARSliderThumb.h"

namespace
{
constexpr juce::uint32 tabDark = 0xff616c80, tabLight = 0xff909cb3, tabOutline = 0xff2f353f;

// A meter tab: only its outer corners are rounded; the gradient runs between two points of it.
void drawTab (juce::Graphics& g, juce::Rectangle<float> tab, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight,
              juce::Point<float> from, juce::uint32 fromColour, juce::Point<float> to, juce::uint32 toColour)
{
    juce::Path path;
    path.addRoundedRectangle (tab.getX(), tab.getY(), tab.getWidth(), tab.getHeight(), 2.0f, 2.0f, topLeft, topRight, bottomLeft, bottomRight);
    // The gradient replaces the current fill, so the outline colour has to be set after fillPath,
    // and the outline is stroked last to stay on top of the fill.
    g.setGradientFill (juce::ColourGradient (juce::Colour (fromColour), from, juce::Colour (toColour), to, false));
    g.fillPath (path);
    g.setColour (juce::Colour (tabOutline));
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

ZARSliderThumb::ZARSliderThumb (ZARParameterKnob& knob, Look thumbLook, float corner)
    : ZARSliderLayer (knob)
    , look (thumbLook)
    , trackCorner (corner)
{
}

void ZARSliderThumb::paint (juce::Graphics& g)
{
    switch (look)
    {
        case Look::pill:
            g.setColour (juce::Colour (0xfff2f2f5));
            // Centred on the value in both directions: with the value at x 50 in a strip from y 0
            // to 20, the pill covers x 48 to 52 and y 1 to 19.
            g.fillRoundedRectangle (valueX() - 2.0f, sliderBounds.getY() + sliderBounds.getHeight() / 2.0f - 9.0f, 4.0f, 18.0f, 2.0f);
            break;
        case Look::smallGrip:
            paintGrip (g, false);
            break;
        case Look::largeGrip:
            paintGrip (g, true);
            break;
        case Look::horizontalMarker:
            paintMarker (g, false);
            break;
        case Look::verticalMarker:
            paintMarker (g, true);
            break;
        case Look::horizontalTabs:
            paintTabs (g, false);
            break;
        case Look::verticalTabs:
            paintTabs (g, true);
            break;
    }
}

void ZARSliderThumb::paintGrip (juce::Graphics& g, bool large)
{
    const auto xv = valueX();
    const auto halfBody = large ? 6.0f : 4.0f, height = large ? 24.0f : 16.0f, halfStrip = large ? 4.0f : 2.0f;
    const auto dot = large ? 2.0f : 1.5f, dotLeft = large ? 1.3f : 0.85f, dotStep = large ? 4.0f : 3.0f, firstDot = large ? 5.0f : 3.0f;

    juce::Path body;
    body.addRoundedRectangle (xv - halfBody, 0.0f, 2.0f * halfBody, height, 4.0f);
    // The shadow goes down before the body, which then covers the part of it that lies underneath.
    drawShadow (g, shadow, 18, body);
    g.setColour (juce::Colour (0xff6f788a));
    g.fillPath (body);
    g.setColour (juce::Colour (0xff353d47));
    g.fillRect (juce::Rectangle<float> (xv - halfStrip, 0.0f, 2.0f * halfStrip, height));

    // Four dots down the dark strip, in the body's colour. For the large grip they start at y 5,
    // 9, 13 and 17 and the last ends at 19, leaving 5 pixels free above and below in a height of
    // 24.
    juce::Path dots;
    for (int i = 0; i < 4; ++i)
        dots.addEllipse (xv - dotLeft, firstDot + (float) i * dotStep, dot, dot);
    g.setColour (juce::Colour (0xff6f788a));
    g.fillPath (dots);
}

void ZARSliderThumb::paintMarker (juce::Graphics& g, bool vertical)
{
    const auto& b = sliderBounds;
    // Restores the clip on leaving, so the rounded track shape limits this marker and nothing
    // painted later.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (roundedStrip (trackCorner));
    if (vertical)
    {
        // The other way round from the horizontal marker.
        const auto yv = valueY();
        g.setColour (juce::Colour (0xffa6aec0));
        g.fillRect (juce::Rectangle<float> (b.getX(), yv - 3.0f, b.getWidth(), 6.0f));
        g.setColour (juce::Colour (0xff6f788a));
        g.fillRect (juce::Rectangle<float> (b.getX(), yv - 1.0f, b.getWidth(), 2.0f));
    }
    else
    {
        const auto xv = valueX();
        g.setColour (juce::Colour (0xff6f788a));
        // The wide bar must come first: the 2 pixel bar drawn after it leaves 2 pixels of it
        // showing on either side.
        g.fillRect (juce::Rectangle<float> (xv - 3.0f, b.getY(), 6.0f, b.getHeight()));
        g.setColour (juce::Colour (0xffa6aec0));
        g.fillRect (juce::Rectangle<float> (xv - 1.0f, b.getY(), 2.0f, b.getHeight()));
    }
}

void ZARSliderThumb::paintTabs (juce::Graphics& g, bool vertical)
{
    const auto& b = sliderBounds;
    if (vertical)
    {
        const auto y = valueY() - 2.0f;
        // The right tab sits at a fixed offset, not at the strip's right edge: the pair runs from
        // 0.5 to 25.5, which is symmetrical only in a strip 26 pixels wide.
        const juce::Rectangle<float> left (b.getX() + 0.5f, y, 6.0f, 4.0f), right (b.getX() + 19.5f, y, 6.0f, 4.0f);
        // Both tabs have their light end towards the middle of the strip, so the second call swaps
        // the two colours.
        drawTab (g, left, true, false, true, false, { left.getX(), y }, tabDark, { left.getRight(), y }, tabLight);
        drawTab (g, right, false, true, false, true, { right.getX(), y }, tabLight, { right.getRight(), y }, tabDark);
        return;
    }

    const auto x = valueX() - 2.0f;
    // The half-pixel insets let the one pixel outline, which is centred on the path, fall on whole
    // pixels at the strip's edges.
    const juce::Rectangle<float> top (x, b.getY() + 0.5f, 4.0f, 6.0f), bottom (x, b.getBottom() - 6.5f, 4.0f, 6.0f);
    drawTab (g, top, true, true, false, false, top.getTopLeft(), tabDark, top.getBottomRight(), tabLight);
    drawTab (g, bottom, false, false, true, true, bottom.getTopLeft(), tabLight, bottom.getBottomRight(), tabDark);
}
