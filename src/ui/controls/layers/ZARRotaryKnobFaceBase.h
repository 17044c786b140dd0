#pragma once

#include "ui/controls/layers/ZARKnobLayerBase.h"
#include "ui/kit/ZARLayeredShadow.h"

#include <initializer_list>
#include <utility>

// Shared drawing steps of the rotary faces, in the knob's coordinates around `centre`.
class ZARRotaryKnobFaceBase : public ZARKnobLayerBase
{
public:
    // (position 0..1, ARGB) pairs of a conic texture.
    using Stops = std::initializer_list<std::pair<double, juce::uint32>>;

    ZARRotaryKnobFaceBase (ZARParameterKnob& knob, juce::Point<float> centre, float diameter);

    const juce::Point<float> centre;
    const float diameter;

protected:
    juce::Path disc (float discDiameter) const;
    void fillDiscVertically (juce::Graphics& g, float discDiameter, juce::uint32 top, juce::uint32 bottom) const;
    void drawShadow (juce::Graphics& g, ZARLayeredShadow& shadow, const juce::Path& shape);
    // Both rim shadows around the outer disc, inset by half a percent of the knob's width.
    void drawRimShadows (juce::Graphics& g, ZARLayeredShadow& first, ZARLayeredShadow& second);
    // Brushed-metal insert: a conic gradient clipped to a disc of diameter clip, painted over a square of side square.
    void fillConicTexture (juce::Graphics& g, float clip, int square, float rotation, Stops stops) const;
    void drawPointer (juce::Graphics& g, float angle, float outerRadius, float innerRadius, float thickness) const;

    static void addEntry (ZARLayeredShadow& shadow, juce::uint32 colour, int x, int y, int radius);
};
