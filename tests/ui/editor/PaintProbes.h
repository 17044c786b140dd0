/*
 * Lets tests look at painting and repainting without a window. paintToImage renders one component
 * for pixel checks with isBlank and coloursClose, RepaintCounter tallies invalidations, and
 * NullGraphicsContext takes the drawing calls of a paint without rendering them. The last two keep
 * public counters that a test reads before and after the step it measures.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A component's own paint into a cleared ARGB image of its size (times scale).
inline juce::Image paintToImage (juce::Component& component, float scale = 1.0f)
{
    // At least one pixel each way, so a component without a size still yields a valid image. At
    // scale 2 a 39 x 16 component gives 78 x 32.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale)),
                       juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale)), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Calls paint directly, so child components and paintOverChildren are left out of the image.
    component.paint (g);
    return image;
}

inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// Channel by channel within a tolerance, for comparing with the software renderer's blending.
inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    // The channels are bytes that promote to int before the subtraction, so 3 - 5 gives -2 and not
    // a wrapped 254.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// Counts the repaints a component asks for, without a window: installed as its cached image.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        // True lets the framework carry the repaint on to the parent, as it would without a cached
        // image, so a counter on the parent sees it too.
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}

    int count = 0;
};

// A graphics context that draws nothing and allocates nothing, so that what a paint allocates is its own.
class NullGraphicsContext : public juce::LowLevelGraphicsContext
{
public:
    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override {}
    void addTransform (const juce::AffineTransform&) override {}
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    // Large and not empty, because juce::Graphics skips drawing calls when the clip is empty and
    // the counters would then miss them.
    juce::Rectangle<int> getClipBounds() const override { return { 0, 0, 10000, 10000 }; }
    bool isClipEmpty() const override { return false; }
    void saveState() override {}
    void restoreState() override {}
    void beginTransparencyLayer (float) override {}
    void endTransparencyLayer() override {}
    // Counts changes of colour or fill, not filled shapes: juce::Graphics::setColour ends up here,
    // while fillRect leaves both counters alone.
    void setFill (const juce::FillType&) override { ++fills; }
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override { ++paths; }
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}
    // Remembered because text code asks the context for its current font through getFont.
    void setFont (const juce::Font& newFont) override { font = newFont; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph (int, const juce::AffineTransform&) override {}

    int fills = 0;
    int paths = 0;

private:
    juce::Font font;
};
