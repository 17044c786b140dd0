#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Owns and stacks the layers of one knob and answers the layout questions its container is built from.
// Concrete groups hold their layers as members; the answers below marked as defaults are the ones no
// group but a few sliders replaces.
class ZARKnobLayerGroupBase : public juce::Component
{
public:
    ZARKnobLayerGroupBase();
    ~ZARKnobLayerGroupBase() override = default;

    // The per-frame path: only what moves while the value stays put (modulation display, meters).
    virtual void repaintValueLayers() = 0;
    virtual void repaintAllLayers() = 0;
    // 1: the knob follows vertical drags, 0: horizontal ones.
    virtual int isVerticalDrag() = 0;
    virtual juce::Rectangle<int> getTotalBounds() = 0;
    virtual juce::Rectangle<int> getControlBounds() = 0;
    virtual juce::Rectangle<int> getFirstAccessoryBounds() = 0;
    virtual juce::Rectangle<int> getSecondAccessoryBounds() = 0;
    virtual juce::Colour getAccentColour();
    virtual juce::Colour getSecondaryColour();
    virtual bool usesFixedSize();
    virtual bool allowsImageCaching();
    virtual bool showsValueLabel();
    virtual float getLabelWidthRatio() = 0;
    // 0: labels sit at the bottom; anything else is their top edge.
    virtual int getLabelTop();
    virtual juce::Font getLabelFont();
    virtual int getLabelJustification();
    // 0 centred in the container, 1 centred under the control bounds, other values at x = 0.
    virtual int getLabelAlignmentMode();

protected:
    // Adds a layer on top of those already added; it covers the whole group.
    void addLayer (juce::Component& layer);
    void resized() override;

private:
    juce::Array<juce::Component*> layers;
};
