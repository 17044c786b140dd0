#pragma once

#include "ui/kit/ZARComponent.h"

class ZARParameterKnob;

// One transparent layer of a knob's drawing. Layers never take the mouse, so every click lands on the
// knob underneath; each paint reads the knob's value afresh instead of caching it.
class ZARKnobLayerBase : public ZARComponent
{
public:
    explicit ZARKnobLayerBase (ZARParameterKnob& knob);
    ~ZARKnobLayerBase() override = default;

    // A point at an angle clockwise from twelve o'clock (y grows downward).
    static juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle);

    ZARParameterKnob& getKnob() const noexcept { return *parameterKnob; }

protected:
    // Slider value as a proportion 0..1 of the knob's range.
    float getValueProportion() const;
    // The proportion's angle clockwise from twelve o'clock, kept inside the knob's rotary sweep.
    float getAngleForProportion (float proportion) const;
    float getRotaryStart() const;
    float getRotaryEnd() const;

    ZARParameterKnob* const parameterKnob;
};
