#pragma once

#include "ui/controls/layers/ZARSliderLayer.h"

// The layer between a slider's track and its thumb: the fill from the minimum up to the parameter's
// stored value (never the modulated one), and the modulation of the slot the container's modulation
// slider shows: a bar along the travel coloured focused, ordinary or bypassed, and for a depth
// modulation the range the depth can move over. Registers no listeners: its group repaints it.
class ZARSliderModulationLines : public ZARSliderLayer
{
public:
    explicit ZARSliderModulationLines (ZARParameterKnob& knob);

    void paint (juce::Graphics& g) override;

    float barThickness = 0.0f;
    float barCornerSize = 1.0f;
    float trackCornerSize = 0.0f;
    float currentProportion = 0.0f;
    // The modulation clip spans the whole layer across the travel; off also draws the outline.
    bool clipToStrip = false;
    bool isVertical = false;
    // Horizontal only: the bars sit centred across the strip, else above it.
    bool isCentred = true;
    bool roundedValueFill = true;
    juce::Colour valueFillColour { 0xff282c33 };

    // Where bars sit across the travel: start and thickness.
    juce::Range<float> getBarBand() const;
    // A stretch of the travel, as proportions 0..1, turned into a rectangle in the bar band.
    juce::Rectangle<float> bandRectangle (float fromProportion, float toProportion) const;

    void _drawModulationBar (juce::Graphics& g, int slot, juce::Colour colour, juce::Path& rangeShape);
    void _clipToModulationArea (juce::Graphics& g);

private:
    void paintDepthModulation (juce::Graphics& g, int slot, juce::Path& rangeShape);
    int getFocusedModulator() const;
};
