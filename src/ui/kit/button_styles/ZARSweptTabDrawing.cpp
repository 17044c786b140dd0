/*
 * Builds a tab outline with one curved side and paints it with an icon. Both sides use the same
 * inner box, one pixel in from the edges, and mirrored fractions of its width.
 */
#include "ui/kit/button_styles/ZARSweptTabDrawing.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
// Fractions of the inner width W, measured from the left.
constexpr float rightControlX = 0.85f, rightEdgeTopX = 0.6f;
// Mirrors of the right-hand values: 1 - 0.85 and 1 - 0.6.
constexpr float leftControlX = 0.15f, leftEdgeTopX = 0.4f;
// Above the top edge at y 1, so the curve rises slightly past that edge before it meets it: with H
// 31 it peaks at y 0.75.
constexpr float controlY = -2.0f;
constexpr float strokeThickness = 2.0f;
constexpr float iconFromFlatSide = 0.4f; // icon centre, as a fraction of W from the straight side

float innerWidth (int w) { return (float) juce::jmax (w - 2, 0); }
float innerBottom (int h) { return (float) (juce::jmax (h - 2, 0) + 1); }
} // namespace

juce::Path ZARSweptTabDrawing::shape (Side side, int w, int h)
{
    const auto W = innerWidth (w);
    const auto H = innerBottom (h);
    juce::Path path;
    if (side == Side::right)
    {
        // For 102 by 32, W is 100 and H is 31: from (101, 31) the curve is pulled towards (86, -2)
        // and ends at (61, 1).
        path.startNewSubPath (W + 1.0f, H);
        path.quadraticTo (rightControlX * W + 1.0f, controlY, rightEdgeTopX * W + 1.0f, 1.0f);
        path.lineTo (1.0f, 1.0f);
        path.lineTo (1.0f, H);
    }
    else
    {
        path.startNewSubPath (1.0f, H);
        path.quadraticTo (leftControlX * W + 1.0f, controlY, leftEdgeTopX * W + 1.0f, 1.0f);
        path.lineTo (W + 1.0f, 1.0f);
        path.lineTo (W + 1.0f, H);
    }
    path.closeSubPath();
    return path;
}

void ZARSweptTabDrawing::paint (juce::Graphics& g, Side side, int w, int h, juce::uint32 fill, ZARSVGIcon& icon, juce::uint32 iconColour)
{
    const auto path = shape (side, w, h);
    ZARButtonStyleDrawing::fillPath (g, path, juce::Colour (fill));
    ZARButtonStyleDrawing::strokePath (g, path, juce::Colour (fill), strokeThickness);

    icon.setColour (iconColour);
    // With W 100 the icon centre is at x 41 on a right tab and 61 on a left one.
    const auto fromLeft = side == Side::right ? iconFromFlatSide : 1.0f - iconFromFlatSide;
    const auto iconX = fromLeft * innerWidth (w) + 1.0f;
    ZARButtonStyleDrawing::drawIconCentredOn (g, icon, iconX, (float) (h / 2));
}
