#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <functional>

// Drawings are rendered into software images and read back at sample points.
inline juce::Image makeCanvas (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

// Colour channels within a few steps: gradients and antialiasing round differently by a unit or two.
inline void expectColourNear (juce::Colour actual, juce::Colour expected, const std::string& where, int tolerance = 3)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << where;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << where;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << where;
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << where;
}

// Visits every pixel of area that lies inside the image.
inline void forEachPixel (const juce::Image& image, juce::Rectangle<int> area, const std::function<void (juce::Colour)>& visit)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            visit (image.getPixelAt (x, y));
}

// The pixel of area that beats every other by isBetter, else start.
inline juce::Colour bestPixelIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour start,
                                 const std::function<bool (juce::Colour candidate, juce::Colour best)>& isBetter)
{
    forEachPixel (image, area, [&] (juce::Colour c)
                  { if (isBetter (c, start)) start = c; });
    return start;
}

// The most opaque pixel: where text is drawn on nothing, its ink shows there unblended.
inline juce::Colour mostOpaqueIn (const juce::Image& image, juce::Rectangle<int> area)
{
    return bestPixelIn (image, area, juce::Colour (0x00000000), [] (auto c, auto best)
                        { return c.getAlpha() > best.getAlpha(); });
}

// The darkest opaque pixel: dark text on a light bar.
inline juce::Colour darkestOpaqueIn (const juce::Image& image, juce::Rectangle<int> area)
{
    return bestPixelIn (image, area, juce::Colour (0xffffffff), [] (auto c, auto best)
                        { return c.getAlpha() == 255 && c.getBrightness() < best.getBrightness(); });
}

// The brightest pixel: light text on a dark box.
inline juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    return bestPixelIn (image, area, juce::Colour (0xff000000), [] (auto c, auto best)
                        { return c.getBrightness() > best.getBrightness(); });
}

// How many pixels of area differ from the given colour: text leaves ink, an empty area none.
inline int countPixelsOtherThan (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    int count = 0;
    forEachPixel (image, area, [&] (juce::Colour c)
                  { count += c != background ? 1 : 0; });
    return count;
}
