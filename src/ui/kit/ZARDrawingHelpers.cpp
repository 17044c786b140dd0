/*
 * Paints the kit's gradient panels, inner shadows and conic gradients, and builds arc paths, hover
 * colours and a tooltip. The conic fill is the one with several stages: getConicGradientTableSize
 * picks the number of colours, conicAngles supplies a fraction of a turn for every pixel, and
 * fillConicGradient combines both into an image that it draws. Those angles are kept per thread
 * between calls; the other helpers work from their arguments alone.
 */
#include "ui/kit/ZARDrawingHelpers.h"

#include <cmath>
#include <vector>

juce::String buildModulationDepthTooltip (const juce::String& description)
{
    // Trimming keeps stray outer spaces away from the full stop: " cutoff " ends the sentence as
    // "applied to cutoff."
    return "Modulation Depth\n\nAdjust the depth of the internal modulation applied to " + description.trim()
           + ". Setting this to 0% will enable manual control with no modulation.";
}

void fillPanelGradient (juce::Graphics& g, juce::Rectangle<int> area, float cornerSize)
{
    const auto top = area.getPosition().toFloat();
    const auto bottom = top.translated (0.0f, (float) area.getHeight());

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4e5765), top, juce::Colour (0xff353d47), bottom, false));
    g.fillRoundedRectangle (area.toFloat(), cornerSize);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6f788a), top, juce::Colour (0xff434c5a), bottom, false));
    // The half-pixel inset puts the 1-pixel stroke on pixel centres, so it stays sharp and inside
    // the area: at x 0 and width 100 its centre line runs from 0.5 to 99.5. The clamps keep an
    // empty area from giving a negative size.
    g.drawRoundedRectangle ((float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
                            (float) juce::jmax (area.getWidth() - 1, 0), (float) juce::jmax (area.getHeight() - 1, 0),
                            cornerSize, 1.0f);
}

void fillInsetPanel (juce::Graphics& g, juce::Rectangle<int> area, float cornerSize)
{
    g.setColour (juce::Colour (0xff1c1f24));
    g.fillRoundedRectangle (area.toFloat(), cornerSize);

    const auto y = (float) area.getY();
    // Below y + 8 the gradient holds its last, fully transparent colour, so filling the whole area
    // again changes only the top strip and still follows the rounded corners.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x40000000), 0.0f, y, juce::Colour (0x00000000), 0.0f, y + 8.0f, false));
    g.fillRoundedRectangle (area.toFloat(), cornerSize);
}

void drawClippedToPath (juce::Graphics& g, juce::Path outline, juce::Colour colour)
{
    juce::Graphics::ScopedSaveState state (g);

    const auto b = outline.getBounds();
    juce::Path ring (outline);
    // The frame reaches 10 pixels past the outline, more than the 3-pixel blur and 1-pixel offset,
    // so the shadow of its outer edge stays clear of the shape.
    ring.addRectangle (b.getX() - 10.0f, b.getY() - 10.0f, juce::jmax (b.getWidth() + 20.0f, 0.0f), juce::jmax (b.getHeight() + 20.0f, 0.0f));
    // Even-odd filling turns the outline into a hole in the rectangle whichever way its points
    // run.
    ring.setUsingNonZeroWinding (false);

    // The surroundings' shadow falls into the shape, so only the part inside the outline shows.
    g.reduceClipRegion (outline, juce::AffineTransform());
    juce::DropShadow (colour, 3, { 0, 1 }).drawForPath (g, ring);
}

int getConicGradientTableSize (const juce::ColourGradient& gradient)
{
    // A length below one pixel resolves to a single colour, which the fill then uses everywhere
    // because its index is always 0.
    const auto length = gradient.point1.getDistanceFrom (gradient.point2);
    if (length < 1.0f)
        return 1;
    // Two stops 50 pixels apart give min(150, 256) = 150 colours; 100 pixels apart they give
    // min(300, 256) = 256. The inner maximum keeps the count at 1 when there are fewer than two
    // stops.
    return juce::jmin (3 * (int) length, juce::jmax (1, (gradient.getNumColours() - 1) * 256));
}

namespace
{
// The angle of every pixel of an area around its centre, as a fraction of a turn: it depends only on the
// area's size, and a knob face repaints at the same size every frame, so the atan2 of each pixel is kept.
const std::vector<double>& conicAngles (int width, int height)
{
    struct Entry
    {
        int width, height;
        std::vector<double> angles;
    };
    thread_local std::vector<Entry> cache;

    for (const auto& entry : cache)
        if (entry.width == width && entry.height == height)
            return entry.angles;

    // A handful of knob sizes exist; a screen of new sizes (a resize) starts the cache again.
    if (cache.size() >= 16)
        cache.clear();

    Entry entry { width, height, std::vector<double> ((size_t) width * (size_t) height) };
    // Integer halves put the centre on a whole pixel: both width 4 and width 5 give column 2.
    const int cx = width / 2;
    const int cy = height / 2;
    // With y growing downwards, a pixel straight above the centre gets 0.25, one to the right 0.5
    // and one below 0.75. One to the left gets 1.0, which the fill wraps to 0.
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            entry.angles[(size_t) (i * width + j)] = (std::atan2 ((double) (i - cy), (double) (j - cx)) + juce::MathConstants<double>::pi)
                                                     / juce::MathConstants<double>::twoPi;
    cache.push_back (std::move (entry));
    return cache.back().angles;
}
} // namespace

void fillConicGradient (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area, float rotation)
{
    if (area.isEmpty())
        return;

    const int n = getConicGradientTableSize (gradient);
    juce::HeapBlock<juce::PixelARGB> table ((size_t) n);
    gradient.createLookupTable (table.get(), n);

    const auto& angles = conicAngles (area.getWidth(), area.getHeight());
    const double turn = 0.8 * (double) rotation;

    // The image starts uncleared because the loops below write every pixel.
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int i = 0; i < area.getHeight(); ++i)
        {
            const double* row = angles.data() + (size_t) i * (size_t) area.getWidth();
            for (int j = 0; j < area.getWidth(); ++j)
            {
                const double t = row[j] + turn;
                // Subtracting the floor wraps negative turns too: -0.25 becomes 0.75 and 1.0
                // becomes 0.
                const double f = juce::jlimit (0.0, 0.9999999, t - std::floor (t));
                // With 256 colours, 0.5 gives 127.5 and rounds to entry 128; the largest fraction
                // rounds to 255, the last entry.
                const auto index = (int) std::round (f * (n - 1));
                *reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (j, i)) = table[index];
            }
        }
    }

    if (! g.isClipEmpty())
        g.drawImageAt (image, area.getX(), area.getY());
}

juce::Path createArcPath (float x, float y, float a, float b, float rotation)
{
    constexpr float step = juce::MathConstants<float>::twoPi / 100.0f; // 3.6 degrees

    juce::Path path;
    path.startNewSubPath (0.0f, b);
    // The outer edge stops at 176.4 degrees, and the next loop's first point, (0, -b), supplies
    // the shared top. With a = 12 and b = 10 the crescent is 2 thick at its widest, where k is 25.
    for (int k = 1; k <= 49; ++k)
    {
        const float theta = (float) k * step;
        path.lineTo (a * std::sin (theta), b * std::cos (theta));
    }
    // The way back ends 3.6 degrees short of the bottom; closing the path joins it to the starting
    // point.
    for (int k = 0; k <= 49; ++k)
    {
        const float theta = juce::MathConstants<float>::pi - (float) k * step;
        path.lineTo (b * std::sin (theta), b * std::cos (theta));
    }
    path.closeSubPath();
    path.applyTransform (juce::AffineTransform::rotation (rotation).translated (x, y));
    return path;
}

juce::Colour darkenedForHover (juce::Colour colour)
{
    // The factor is below 1, so the result always fits a byte: 255 becomes 182.
    const auto darken = [] (juce::uint8 c)
    { return (juce::uint8) ((float) c * (1.0f / 1.4f)); };
    return juce::Colour (darken (colour.getRed()), darken (colour.getGreen()), darken (colour.getBlue()), colour.getAlpha());
}
