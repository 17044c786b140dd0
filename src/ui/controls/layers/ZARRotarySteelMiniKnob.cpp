/*
 * Paints a small rotary face as stacked discs, largest first, so that each smaller disc leaves a
 * ring of the one below it visible. The constructor registers the three shadows once, and paint
 * reads the value proportion afresh each time, so the conic insert and the pointer both follow the
 * value.
 */
#include "ui/controls/layers/ZARRotarySteelMiniKnob.h"

#include "ui/kit/ZARDrawingHelpers.h"

ZARRotarySteelMiniKnob::ZARRotarySteelMiniKnob (ZARParameterKnob& knob, juce::Point<float> faceCentre, float faceDiameter,
                                                juce::uint32 edge, juce::uint32 middle)
    : ZARRotaryKnobFaceBase (knob, faceCentre, faceDiameter)
    , conicEdge (edge)
    , conicMiddle (middle)
{
    addEntry (rimShadow1, 0x73000000, 3, 5, 5);
    addEntry (rimShadow2, 0x73000000, 4, 6, 9);
    addEntry (innerShadow, 0xa6000000, 2, 2, 6);
}

void ZARRotarySteelMiniKnob::paint (juce::Graphics& g)
{
    const auto p = getValueProportion();
    const auto angle = getAngleForProportion (p);
    drawRimShadows (g, rimShadow1, rimShadow2);

    fillDiscVertically (g, diameter, 0xff99a7be, 0xff656f81);
    fillDiscVertically (g, 28.0f, 0xff4b5461, 0xff1d2127);
    drawShadow (g, innerShadow, disc (20.0f));

    // The value argument falls from 0.9 at p = 0 to 0 at p = 1, so p = 0.5 gives 0.45. The stops
    // at 0.0 and 1.0 share a colour, which closes the sweep without a seam.
    fillConicTexture (g, 20.0f, 24, (1.0f - p) * 0.9f,
                      { { 0.0, conicEdge }, { 0.25, conicMiddle }, { 0.5, conicEdge }, { 0.75, conicMiddle }, { 1.0, conicEdge } });

    g.setColour (juce::Colour (0xb29280fe));
    g.fillPath (createArcPath (centre.x, centre.y, 9.0f, 10.0f, juce::MathConstants<float>::pi / 4.0f));
    g.setColour (juce::Colour (0xffa3aec2));
    g.fillPath (createArcPath (centre.x, centre.y, 9.5f, 10.0f, 5.0f * juce::MathConstants<float>::pi / 4.0f));

    drawPointer (g, angle, 9.0f, 5.5f, 2.0f);
}
