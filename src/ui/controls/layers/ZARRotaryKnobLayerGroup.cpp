/*
 * Stacks the face under the rings and splits the repaint requests, so the per-frame path
 * invalidates the rings layer alone.
 */
#include "ui/controls/layers/ZARRotaryKnobLayerGroup.h"

ZARRotaryKnobLayerGroup::ZARRotaryKnobLayerGroup (const Answers& a, std::unique_ptr<juce::Component> f, std::unique_ptr<ZARRotaryModulationRings> r)
    : answers (a)
    , face (std::move (f))
    , rings (std::move (r))
{
    // Both pointers are dereferenced here, so neither may be null.
    addLayer (*face);
    addLayer (*rings);
}

ZARRotaryKnobLayerGroup::~ZARRotaryKnobLayerGroup()
{
    // The rings go first, as they were declared last.
    rings.reset();
    face.reset();
}

void ZARRotaryKnobLayerGroup::repaintValueLayers()
{
    rings->repaint();
}

void ZARRotaryKnobLayerGroup::repaintAllLayers()
{
    face->repaint();
    rings->repaint();
}
