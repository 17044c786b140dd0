#pragma once

#include "ui/controls/layers/ZARKnobLayerBase.h"
#include "ui/kit/ZARLayeredShadow.h"

// A layer of a linear slider: everything it draws is measured along `sliderBounds`, the travel in knob
// coordinates. The minimum sits left (horizontal) or at the bottom (vertical).
class ZARSliderLayer : public ZARKnobLayerBase
{
public:
    explicit ZARSliderLayer (ZARParameterKnob& knob)
        : ZARKnobLayerBase (knob) {}

    juce::Rectangle<float> sliderBounds;

protected:
    float valueX() const { return sliderBounds.getX() + getValueProportion() * sliderBounds.getWidth(); }
    float valueY() const { return sliderBounds.getBottom() - getValueProportion() * sliderBounds.getHeight(); }
    juce::Path roundedStrip (float corner) const;
    // A built-in shadow type for a shape, over the whole knob; blurred again only when type or shape changed.
    void drawShadow (juce::Graphics& g, ZARLayeredShadow& shadow, int type, const juce::Path& shape);
};
