/*
 * Supplies the default layout answers and keeps a group's layers stretched over its whole area.
 * The array holds plain pointers in back-to-front order, so a concrete group must keep its layers
 * alive for as long as it can be resized.
 */
#include "ui/controls/layers/ZARKnobLayerGroupBase.h"

#include "constants/ZARFonts.h"

ZARKnobLayerGroupBase::ZARKnobLayerGroupBase()
{
    setInterceptsMouseClicks (false, false);
}

juce::Colour ZARKnobLayerGroupBase::getAccentColour() { return juce::Colour (0xff434c5a); }
juce::Colour ZARKnobLayerGroupBase::getSecondaryColour() { return juce::Colour (0xffe4e4eb); }
bool ZARKnobLayerGroupBase::usesFixedSize() { return true; }
bool ZARKnobLayerGroupBase::allowsImageCaching() { return true; }
bool ZARKnobLayerGroupBase::showsValueLabel() { return true; }
int ZARKnobLayerGroupBase::getLabelTop() { return 0; }
juce::Font ZARKnobLayerGroupBase::getLabelFont() { return ZARFonts::uiFont10(); }
int ZARKnobLayerGroupBase::getLabelJustification() { return juce::Justification::centredBottom; }
int ZARKnobLayerGroupBase::getLabelAlignmentMode() { return 0; }

void ZARKnobLayerGroupBase::addLayer (juce::Component& layer)
{
    layers.add (&layer);
    layer.setVisible (true);
    addChildComponent (layer);
    // A group that already has its size gets no resized call for a layer added later, so the
    // bounds are set here too.
    layer.setBounds (getLocalBounds());
}

void ZARKnobLayerGroupBase::resized()
{
    for (auto* layer : layers)
        layer->setBounds (getLocalBounds());
}
