/*
 * Draws both macro faces with one paint routine that takes its sizes and its second rim shadow
 * from a constant row. It works from back to front: rim shadows, outer disc, dark ring, inset disc
 * with its highlights, conic texture and pointer. The value affects the last two alone.
 */
#include "ui/controls/layers/ZARRotaryMacroKnob.h"

#include "ui/kit/ZARDrawingHelpers.h"

// clang-format off
const ZARRotaryMacroKnob::Row ZARRotaryMacroKnob::smallRow { 0xff4c5563, 54.0f, 44.0f, false, 0.0f, 0.0f, 42.0f, 46, 17.0f, 13.5f, 3.0f, 12, 2, 9 };
// The crescents lie just inside the inset disc's edge: its radius is 67 / 2 = 33.5, and they span
// 32.5 to 33.5.
const ZARRotaryMacroKnob::Row ZARRotaryMacroKnob::largeRow { 0xff4e5766, 83.0f, 67.0f, true, 32.5f, 33.5f, 62.0f, 66, 27.0f, 21.5f, 4.0f, 12, 4, 12 };
// clang-format on

ZARRotaryMacroKnob::ZARRotaryMacroKnob (ZARParameterKnob& knob, juce::Point<float> faceCentre, float faceDiameter, const Row& r)
    : ZARRotaryKnobFaceBase (knob, faceCentre, faceDiameter)
    , row (r)
{
    addEntry (rimShadow1, 0x73000000, 1, 3, 5);
    addEntry (rimShadow2, 0x73000000, row.rim2X, row.rim2Y, row.rim2Radius);
    addEntry (innerShadow, 0xd9000000, 2, 2, 6);
}

void ZARRotaryMacroKnob::fillInsetGradient (juce::Graphics& g, const juce::Path& shape) const
{
    // For d3 = 44 the ramp runs from 11 left of the centre to 11 right and 22 below it; beyond
    // these points the end colours continue.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff424750), centre.x - row.d3 / 4.0f, centre.y,
                                             juce::Colour (0xff17191b), centre.x + row.d3 / 4.0f, centre.y + row.d3 / 2.0f, false));
    g.fillPath (shape);
}

void ZARRotaryMacroKnob::paint (juce::Graphics& g)
{
    const auto p = getValueProportion();
    const auto angle = getAngleForProportion (p);
    drawRimShadows (g, rimShadow1, rimShadow2);

    fillDiscVertically (g, diameter, row.outerTop, 0xff39404a);
    fillDiscVertically (g, row.d2, 0xff2b3038, 0xff2b2f36);
    const auto insetDisc = disc (row.d3);
    drawShadow (g, innerShadow, insetDisc);
    fillInsetGradient (g, insetDisc);

    constexpr auto quarter = juce::MathConstants<float>::pi / 4.0f;
    if (row.arcHighlights)
    {
        g.setColour (juce::Colour (0xb29280fe));
        g.fillPath (createArcPath (centre.x, centre.y, row.arcA, row.arcB, quarter));
        g.setColour (juce::Colour (0xffa3aec2));
        // Five eighths of a turn against one eighth puts this crescent opposite the first.
        g.fillPath (createArcPath (centre.x, centre.y, row.arcA, row.arcB, 5.0f * quarter));
    }
    else
    {
        g.setColour (juce::Colour (0xb29280fe));
        g.fillPath (insetDisc, juce::AffineTransform::translation (0.5f, 0.5f));
        g.setColour (juce::Colour (0xffa3aec2));
        g.fillPath (insetDisc, juce::AffineTransform::translation (-0.5f, -0.5f));
        // The two shifted copies have covered the inset disc, so its gradient is painted again,
        // leaving just their thin edges in view.
        fillInsetGradient (g, insetDisc);
    }

    // The rotation falls from 0.9 at p = 0 to 0 at p = 1. The first and last stops share a colour,
    // so the texture closes without a seam.
    fillConicTexture (g, row.conicClip, row.conicSquare, (1.0f - p) * 0.9f,
                      { { 0.0, 0xff282c33 }, { 0.25, 0xff434c5a }, { 0.5, 0xff282c33 }, { 0.75, 0xff434c5a }, { 1.0, 0xff282c33 } });

    drawPointer (g, angle, row.pointerOuter, row.pointerInner, row.pointerThickness);
}
