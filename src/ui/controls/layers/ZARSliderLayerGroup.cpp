/*
 * Owns the layers of one slider, stacks them and passes repaints on. The presence of second lines
 * is the sole sign of a meter slider, both for the stacking and for the choice of value layers.
 */
#include "ui/controls/layers/ZARSliderLayerGroup.h"

#include "constants/ZARFonts.h"

ZARSliderLayerGroup::ZARSliderLayerGroup (const Answers& a, std::unique_ptr<ZARSliderLayer> t, std::unique_ptr<ZARSliderLayer> th,
                                          std::unique_ptr<ZARSliderModulationLines> l, std::unique_ptr<ZARSliderModulationLines> l2)
    : answers (a)
    , track (std::move (t))
    , thumb (std::move (th))
    , lines (std::move (l))
    , secondLines (std::move (l2))
{
    if (secondLines != nullptr)
    {
        addLayer (*lines);
        addLayer (*secondLines);
        addLayer (*track);
        addLayer (*thumb);
        return;
    }
    addLayer (*track);
    addLayer (*lines);
    addLayer (*thumb);
}

// Releases the layers in reverse order of declaration. All are gone before the base destructor
// runs, so that must not use them.
ZARSliderLayerGroup::~ZARSliderLayerGroup()
{
    secondLines.reset();
    lines.reset();
    thumb.reset();
    track.reset();
}

juce::Font ZARSliderLayerGroup::getLabelFont()
{
    return answers.tinyFont ? ZARFonts::uiFont8() : ZARFonts::uiFont10();
}

// Leaves the thumb alone for both kinds of slider; in this class only repaintAllLayers redraws it.
void ZARSliderLayerGroup::repaintValueLayers()
{
    // The meter moves every frame; a plain slider's thumb and track move only with the value.
    if (secondLines != nullptr)
    {
        track->repaint();
        secondLines->repaint();
    }
    lines->repaint();
}

void ZARSliderLayerGroup::repaintAllLayers()
{
    track->repaint();
    lines->repaint();
    if (secondLines != nullptr)
        secondLines->repaint();
    thumb->repaint();
}
