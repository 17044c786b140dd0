/*
 * Paints a gear knob from back to front: rim shadow and disc, a conic texture, the turning gear
 * with its shadow and edges, a smaller texture and the pointer. The outline is fitted once by
 * makeGearOutline, in the knob's coordinates, and handed to the constructor. Each paint rotates a
 * fresh copy by the full angle, so rounding errors do not build up from frame to frame.
 */
#include "ui/controls/layers/ZARRotaryGearKnob.h"

#include "constants/ZARBinaryAssets.h"
#include "ui/kit/ZARSVGIcon.h"

ZARRotaryGearKnob::ZARRotaryGearKnob (ZARParameterKnob& knob, juce::Point<float> faceCentre, juce::Path outline)
    : ZARRotaryKnobFaceBase (knob, faceCentre, gearDiameter)
    , gearOutline (std::move (outline))
{
    addEntry (rimShadow, 0x73000000, 1, 4, 8);
    addEntry (gearShadow, 0xd9000000, 2, 2, 6);
}

juce::Path ZARRotaryGearKnob::makeGearOutline (juce::Point<float> centre)
{
    const auto asset = ZARBinaryAssets::gear();
    ZARSVGIcon icon (asset.data, asset.size);
    icon._rebuildDrawable();
    if (icon.getDrawable() == nullptr)
        return {};

    auto outline = icon.getDrawable()->getOutlineAsPath();
    const auto bounds = outline.getBounds();
    // A flat outline would make the scaling below divide by zero.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return {};

    const auto topLeft = centre - juce::Point<float> (16.0f, 16.0f);
    // Moves the outline to the origin before scaling, so that the scale does not shift it. Centre
    // (55, 42) puts its top left at (39, 26). Width and height are scaled separately, so an
    // outline that is not square gets stretched.
    outline.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                                .scaled (32.0f / bounds.getWidth(), 32.0f / bounds.getHeight())
                                .translated (topLeft.x, topLeft.y));
    return outline;
}

void ZARRotaryGearKnob::paint (juce::Graphics& g)
{
    const auto p = getValueProportion();
    const auto angle = getAngleForProportion (p);

    const auto body = disc (gearDiameter);
    drawShadow (g, rimShadow, body);
    fillDiscVertically (g, gearDiameter, 0xff5a6475, 0xff444d59);

    fillConicTexture (g, 40.0f, 40, 1.0f - p,
                      { { 0.0, 0xff353d47 }, { 0.2, 0xff282c33 }, { 0.4, 0xff353d47 }, { 0.6, 0xff282c33 }, { 0.8, 0xff353d47 }, { 0.9, 0xff282c33 }, { 1.0, 0xff353d47 } });

    auto gear = gearOutline;
    gear.applyTransform (juce::AffineTransform::rotation (angle, centre.x, centre.y));
    drawShadow (g, gearShadow, gear);

    // The violet copy stays visible as a thin edge at the lower right and the pale one at the
    // upper left; the gradient gear painted last covers the rest.
    g.setColour (juce::Colour (0xff8d7aff));
    g.fillPath (gear, juce::AffineTransform::translation (0.5f, 0.5f));
    g.setColour (juce::Colour (0xffe4e4eb).withAlpha ((juce::uint8) 0xbf));
    g.fillPath (gear, juce::AffineTransform::translation (-0.5f, -0.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6c788c), centre.x - 16.0f, centre.y - 16.0f,
                                             juce::Colour (0xff0b0c0e), centre.x + 16.0f, centre.y + 16.0f, false));
    g.fillPath (gear);

    fillConicTexture (g, 26.0f, 26, 1.0f - p,
                      { { 0.0, 0xff434c5a }, { 0.2, 0xff282c33 }, { 0.4, 0xff434c5a }, { 0.6, 0xff282c33 }, { 0.8, 0xff434c5a }, { 0.9, 0xff282c33 }, { 1.0, 0xff434c5a } });

    drawPointer (g, angle, 10.0f, 6.0f, 2.5f);
}
