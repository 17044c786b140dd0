/*
 * Paints the value fill of a slider and, when the shown slot is connected to the parameter, its
 * modulation. Paint stores the proportion first, because the bar methods read it, and then takes
 * either the plain or the depth path. Both leave the covered range in a shared path, which paint
 * may outline at the end. Positions along the travel stay proportions until bandRectangle turns
 * them into pixels.
 */
#include "ui/controls/layers/ZARSliderModulationLines.h"

#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "state/ZARModulationManager.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARParameterKnob.h"

ZARSliderModulationLines::ZARSliderModulationLines (ZARParameterKnob& knob)
    : ZARSliderLayer (knob)
{
}

// The bar's extent across the travel: x for a vertical slider, y for a horizontal one. A centred
// strip at y = 4 with height 9 and thickness 3.75 gives 8.5 ± 1.875, so 6.625 to 10.375.
juce::Range<float> ZARSliderModulationLines::getBarBand() const
{
    const auto& b = sliderBounds;
    const auto t = barThickness;
    if (isVertical)
        return { b.getRight() + 2.0f, b.getRight() + 2.0f + t };
    if (isCentred)
        return { b.getY() + b.getHeight() / 2.0f - t / 2.0f, b.getY() + b.getHeight() / 2.0f + t / 2.0f };
    return { b.getY() - t - 2.0f, b.getY() - 2.0f };
}

// Takes the ends in either order and does not limit them to 0 to 1; the caller's clip cuts what
// runs past the travel. Vertical sliders measure from the bottom, so 0.25 to 0.75 of a 70 pixel
// strip at y = 0 has its top at 17.5 and a height of 35.
juce::Rectangle<float> ZARSliderModulationLines::bandRectangle (float from, float to) const
{
    const auto& b = sliderBounds;
    const auto band = getBarBand();
    const auto lo = juce::jmin (from, to), hi = juce::jmax (from, to);
    if (isVertical)
        return { band.getStart(), b.getBottom() - hi * b.getHeight(), band.getLength(), (hi - lo) * b.getHeight() };
    return { b.getX() + lo * b.getWidth(), band.getStart(), (hi - lo) * b.getWidth(), band.getLength() };
}

// Saves the graphics state and leaves it saved on both paths, so each call must be matched by a
// restoreState in the caller.
void ZARSliderModulationLines::_clipToModulationArea (juce::Graphics& g)
{
    const auto& b = sliderBounds;
    g.saveState();
    if (clipToStrip)
    {
        // Limits only the travel and leaves the other axis open to the layer's edge, because the
        // band lies beside the strip and a clip to the strip would hide it.
        g.reduceClipRegion ((isVertical ? juce::Rectangle<float> (b.getX(), b.getY(), (float) getWidth(), b.getHeight())
                                        : juce::Rectangle<float> (b.getX(), 0.0f, b.getWidth(), (float) getHeight()))
                                .getSmallestIntegerContainer());
        return;
    }
    g.reduceClipRegion (roundedStrip (trackCornerSize));
}

// Gives -1 when there is no manager, the value the depth path treats as nothing focused.
int ZARSliderModulationLines::getFocusedModulator() const
{
    auto* services = parameterKnob->getParameterProcessor();
    auto* manager = services != nullptr ? services->getModulationManager() : nullptr;
    return manager != nullptr ? manager->getHighlightState().getDisplayedModulator() : -1;
}

// Uses services, graph, manager and parameter unchecked, so it may run only after the tests in
// paint. An empty range path receives the bar's own outline; a filled one is kept and merely clips
// the bar.
void ZARSliderModulationLines::_drawModulationBar (juce::Graphics& g, int slot, juce::Colour colour, juce::Path& rangeShape)
{
    auto* services = parameterKnob->getParameterProcessor();
    auto* manager = services->getModulationManager();
    const auto& info = parameterKnob->getParameter()->getInfo();
    const auto index = parameterKnob->getParameterIndex();
    const auto depth = services->getAudioGraphManager()->getNodeChannelFlag ((juce::uint32) info.nodeId, info.modulationChannelBase + slot);

    const auto bipolar = manager->isBiPolar (index, slot);
    auto m = 0.0f;
    // A bipolar amount is doubled to a full width and split around the value: 0.3 at p = 0.5
    // covers 0.2 to 0.8, while unipolar covers 0.5 to 0.8. A bypassed or depth-modulated slot
    // keeps m at 0, which gives a bar of no length.
    if (! manager->isBypassed (index, slot) && ! depth)
        m = manager->getModulationAmount (index, slot) * (bipolar ? 2.0f : 1.0f);

    _clipToModulationArea (g);
    const auto p = currentProportion;
    const auto bar = bipolar ? bandRectangle (p - std::abs (m) / 2.0f, p + std::abs (m) / 2.0f) : bandRectangle (p, p + m);
    if (rangeShape.isEmpty())
        rangeShape.addRoundedRectangle (bar, barCornerSize);

    g.reduceClipRegion (rangeShape);
    g.setColour (colour);
    g.fillRect (bar);
    g.restoreState();
}

// Draws the range reached when the amount a itself varies by d, with caps at both ends of the
// varying part. It has the same preconditions as the bar method and expects an empty range path,
// which it fills.
void ZARSliderModulationLines::paintDepthModulation (juce::Graphics& g, int slot, juce::Path& rangeShape)
{
    auto* manager = parameterKnob->getParameterProcessor()->getModulationManager();
    const auto index = parameterKnob->getParameterIndex();
    const auto focused = getFocusedModulator();
    // Unlike an ordinary modulation, no focused modulator counts as focused here.
    const auto& pair = manager->isBypassed (index, slot) ? ZARModulationManager::bypassedColours
                                                         : ((focused == slot || focused == -1) ? ZARModulationManager::highlightedColours : ZARModulationManager::normalColours);
    const auto a = manager->getModulationAmount (index, slot);
    const auto d = manager->getDepthModRange (index, slot);
    const auto bipolar = manager->isBiPolar (index, slot);
    const auto p = currentProportion;

    juce::Path capLines;
    const auto band = getBarBand();
    // Thickness 0 leaves bare lines across the band; the stroke at the end gives them their width.
    const auto addCaps = [&] (juce::Rectangle<float> bar)
    {
        for (const auto along : { 0, 1 })
        {
            if (isVertical)
            {
                const auto y = along == 0 ? bar.getY() : bar.getBottom();
                capLines.addLineSegment ({ band.getStart(), y, band.getEnd(), y }, 0.0f);
            }
            else
            {
                const auto x = along == 0 ? bar.getX() : bar.getRight();
                capLines.addLineSegment ({ x, band.getStart(), x, band.getEnd() }, 0.0f);
            }
        }
    };

    _clipToModulationArea (g);
    // With p = 0.5, a = 0.2 and d = 0.1 the varying part is 0.7 to 0.8. Bipolar mirrors it to 0.2
    // to 0.3, and the union of the two also covers everything between them, 0.2 to 0.8.
    const auto first = bandRectangle (p + a, p + a + d);
    addCaps (first);
    if (bipolar)
    {
        const auto second = bandRectangle (p - a, p - a - d);
        addCaps (second);
        rangeShape.addRoundedRectangle (first.getUnion (second), barCornerSize);
    }
    else
    {
        // All three points are compared because d may lead back past the value: p = 0.5, a = 0.2
        // and d = -0.3 cover 0.4 to 0.7.
        rangeShape.addRoundedRectangle (bandRectangle (juce::jmin (p, p + a, p + a + d), juce::jmax (p, p + a, p + a + d)), barCornerSize);
    }
    g.setColour (juce::Colour (pair.dark));
    g.fillPath (rangeShape);
    g.restoreState();

    _drawModulationBar (g, slot, juce::Colour (pair.bright), rangeShape);

    if (capLines.isEmpty())
        return;
    // The caps come last so that no fill covers them. The earlier clip is already restored and
    // must be set again.
    _clipToModulationArea (g);
    g.reduceClipRegion (rangeShape);
    g.setColour (juce::Colour (0x801e1e1e));
    g.strokePath (capLines, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.restoreState();
}

void ZARSliderModulationLines::paint (juce::Graphics& g)
{
    // Must come before any bar is drawn, since the bar methods take their starting point from this
    // field.
    currentProportion = getValueProportion();
    auto* parameter = parameterKnob->getParameter();
    if (! parameterKnob->isAttached() || parameter == nullptr)
        return;

    const auto& b = sliderBounds;
    const auto v = parameter->getValue();
    const auto fill = isVertical ? juce::Rectangle<float> (b.getX(), b.getBottom() - v * b.getHeight(), b.getWidth(), v * b.getHeight())
                                 : juce::Rectangle<float> (b.getX(), b.getY(), v * b.getWidth(), b.getHeight());
    {
        // The clip is half a pixel larger on each side than the strip, which leaves room for the
        // fill's smoothed edge. The scope ends before the modulation is drawn, so bars beside the
        // strip are not cut by it.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (b.getX() - 0.5f, b.getY() - 0.5f, juce::jmax (b.getWidth() + 1.0f, 0.0f), juce::jmax (b.getHeight() + 1.0f, 0.0f), trackCornerSize);
        g.reduceClipRegion (clip);
        g.setColour (valueFillColour);
        if (roundedValueFill)
            g.fillRoundedRectangle (fill, trackCornerSize);
        else
            g.fillRect (fill);
    }

    auto* container = parameterKnob->getOwner();
    auto* services = parameterKnob->getParameterProcessor();
    if (container == nullptr || services == nullptr)
        return;
    const auto slot = container->getModulatorSlot();
    const auto& info = parameter->getInfo();
    auto* graph = services->getAudioGraphManager();
    auto* manager = services->getModulationManager();
    const auto channel = info.modulationChannelBase + slot;
    // The order of the tests matters: the graph is asked only once it is known to exist and the
    // slot is not negative.
    if (slot < 0 || ! info.modulatable || graph == nullptr || manager == nullptr
        || ! graph->isConnected (ZARModulationManager::modulationSourceNode, 0, (juce::uint32) info.nodeId, channel))
        return;

    juce::Path rangeShape;
    if (graph->getNodeChannelFlag ((juce::uint32) info.nodeId, channel))
    {
        paintDepthModulation (g, slot, rangeShape);
    }
    else
    {
        // With nothing focused this is -1, which no valid slot equals, so the normal colours
        // apply.
        const auto focused = getFocusedModulator();
        const auto& pair = manager->isBypassed (parameterKnob->getParameterIndex(), slot) ? ZARModulationManager::bypassedColours
                                                                                          : (focused == slot ? ZARModulationManager::highlightedColours : ZARModulationManager::normalColours);
        _drawModulationBar (g, slot, juce::Colour (pair.bright), rangeShape);
    }

    // Bars clipped only along the travel get no outline. For the others it is clipped to the
    // rounded strip, so it cannot spill over the track's corners.
    if (clipToStrip)
        return;
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (roundedStrip (trackCornerSize));
    g.setColour (juce::Colour (0xff282c33));
    g.strokePath (rangeShape, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
