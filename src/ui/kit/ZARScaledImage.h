#pragma once

#include <juce_graphics/juce_graphics.h>

// An embedded bitmap kept at the pixel scale of the context it is painted into. Held by value.
struct ZARScaledImage
{
    // Decodes once through the image cache (shared by every owner of the same bytes), then rescales to
    // bounds at pixelScale. Does nothing without data or with empty bounds.
    void loadImageFromMemory();

    juce::Image scaledImage;
    juce::Image sourceImage;
    juce::Rectangle<float> bounds;
    float pixelScale = 1.0f;
    const void* imageData = nullptr; // not owned; lives for the whole process
    int imageDataSize = 0;
    bool needsDecode = true;
};
