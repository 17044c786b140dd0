#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

// An embedded SVG document drawn at natural size or fitted, optionally rotated, and recoloured by
// rewriting its fill and stroke attributes: a colour that does not change costs nothing. Held by value;
// message thread only.
class ZARSVGIcon
{
public:
    ZARSVGIcon() = default;
    ZARSVGIcon (const void* data, std::uint64_t size);

    // Rebuilds the text and the drawable from svgData; the draw calls clear needsRebuild.
    void _rebuildDrawable();

    void setColour (juce::uint32 newColour);

    // Natural size, centred in area.
    void draw (juce::Graphics& g, juce::Rectangle<float> area);
    // Scaled to fit area, centred.
    void drawFitted (juce::Graphics& g, juce::Rectangle<float> area);

    const juce::String& getSvgText() const noexcept { return svgText; }
    const juce::Drawable* getDrawable() const noexcept { return drawable.get(); }

    // The colour and opacity texts written into the document for an ARGB colour.
    static juce::String colourText (juce::uint32 argb);
    static juce::String opacityText (juce::uint32 argb);

    const void* svgData = nullptr; // not owned; lives for the whole process
    std::uint64_t svgDataSize = 0;
    bool needsRebuild = false;
    bool recolour = false;
    bool forceRecolour = false;
    int colourMode = 2; // 0 fill, 1 stroke, 2 both, other values neither
    juce::uint32 colour = 0xffffc0cb;
    float rotation = 0.0f; // radians, about the centre of the area drawn into

private:
    void recolourDocument (juce::XmlElement& root) const;
    void drawWith (juce::Graphics& g, juce::Rectangle<float> area, bool fitted);

    juce::String svgText;
    std::unique_ptr<juce::Drawable> drawable;
};
