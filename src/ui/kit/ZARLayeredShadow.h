#pragma once

#include "ui/kit/ZARShadowEntry.h"

#include <juce_graphics/juce_graphics.h>

// A soft shadow for a shape: its layers are blurred once into a cached image, which later paints only
// copy. Held by value by components that draw their own shadows. Message thread only.
class ZARLayeredShadow
{
public:
    // Loads the layers of a built-in type (none outside 0..31); the same type again keeps the cache.
    void setShadowType (int type);
    void addShadowEntry (const ZARShadowEntry& entry);

    void invalidate() noexcept { valid = false; }
    // For owners whose shape moves: compare before draw, so an unchanged shape keeps the cache.
    void invalidateIfShapeChanged (const juce::Path& shape);

    // Renders when invalid, then paints the cached image into area.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::Path shape);

    int getShadowType() const noexcept { return shadowType; }
    const juce::Array<ZARShadowEntry>& getEntries() const noexcept { return entries; }
    bool isValid() const noexcept { return valid; }
    const juce::Image& getCachedImage() const noexcept { return cachedImage; }
    // How often the layers were blurred: the cache's only cost worth counting.
    int getRenderCount() const noexcept { return renderCount; }

    static bool pathsEqual (const juce::Path& a, const juce::Path& b);

    // Where the shape's origin lies in the cached image.
    int originX = 0, originY = 0;

private:
    void render (juce::Rectangle<int> area, const juce::Path& shape);
    void renderEntry (juce::Graphics& g, const ZARShadowEntry& entry, const juce::Path& shape);

    juce::Image cachedImage;
    bool valid = false;
    juce::Path lastShape;
    int shadowType = 32; // no type chosen
    juce::Array<ZARShadowEntry> entries;
    int renderCount = 0;
};
