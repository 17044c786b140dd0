/*
 * Paints a soft shadow by blurring its layers into one ARGB image and scaling that image into the
 * target area on later draws. The valid flag decides which happens: a new type or a call to
 * invalidate clears it, and the next draw runs render, which places the shape at originX and
 * originY and passes it to renderEntry for one entry after another. An owner whose shape moves
 * calls invalidateIfShapeChanged before draw, because draw replaces the remembered shape.
 */
#include "ui/kit/ZARLayeredShadow.h"

#include "ui/kit/ZARShadowTypes.h"
#include "ui/kit/ZARStackBlur.h"

#include <cmath>

void ZARLayeredShadow::setShadowType (int type)
{
    // Returning early also keeps layers added through addShadowEntry; a different type throws them
    // away.
    if (type == shadowType)
        return;

    entries.clearQuick();
    entries.minimiseStorageOverheads();
    entries.addArray (ZARShadowTypes::getEntries (type));
    shadowType = type;
    valid = false;
}

void ZARLayeredShadow::addShadowEntry (const ZARShadowEntry& entry)
{
    entries.add (entry);
}

bool ZARLayeredShadow::pathsEqual (const juce::Path& a, const juce::Path& b)
{
    // The same points can fill differently under the other winding rule.
    if (a.isUsingNonZeroWinding() != b.isUsingNonZeroWinding())
        return false;

    juce::Path::Iterator ia (a), ib (b);
    for (;;)
    {
        const bool moreA = ia.next();
        const bool moreB = ib.next();
        if (moreA != moreB)
            return false;
        if (! moreA)
            return true;
        if (ia.elementType != ib.elementType
            || ia.x1 != ib.x1 || ia.y1 != ib.y1
            || ia.x2 != ib.x2 || ia.y2 != ib.y2
            || ia.x3 != ib.x3 || ia.y3 != ib.y3)
            return false;
    }
}

void ZARLayeredShadow::invalidateIfShapeChanged (const juce::Path& shape)
{
    if (! pathsEqual (shape, lastShape))
        valid = false;
}

void ZARLayeredShadow::draw (juce::Graphics& g, juce::Rectangle<int> area, juce::Path shape)
{
    if (! valid)
        render (area, shape);

    if (cachedImage.isValid() && g.clipRegionIntersects (area))
    {
        // A valid cache is stretched to the area instead of being blurred again: an image 120
        // pixels wide in an area 240 wide is drawn at scale 2.
        const auto transform = juce::AffineTransform::scale ((float) area.getWidth() / (float) cachedImage.getWidth(),
                                                             (float) area.getHeight() / (float) cachedImage.getHeight())
                                   .translated ((float) area.getX(), (float) area.getY());
        g.drawImageTransformed (cachedImage, transform);
    }

    // Kept as the owner gave it: owners compare their untranslated shape with it, and a translated copy
    // would never compare equal, so every frame would blur again.
    lastShape = std::move (shape);
}

void ZARLayeredShadow::render (juce::Rectangle<int> area, const juce::Path& shape)
{
    ++renderCount;
    // Set before the size check, so an empty area counts as rendered too and is not tried again
    // until something invalidates the cache.
    valid = true;

    if (area.getWidth() <= 0 || area.getHeight() <= 0)
    {
        cachedImage = {}; // nothing to paint into
        return;
    }

    if (cachedImage.isValid() && cachedImage.getWidth() == area.getWidth() && cachedImage.getHeight() == area.getHeight())
        cachedImage.clear (cachedImage.getBounds());
    else
        cachedImage = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());

    juce::Graphics g (cachedImage);
    auto placed = shape;
    placed.applyTransform (juce::AffineTransform::translation ((float) originX, (float) originY));

    for (const auto& entry : entries)
        renderEntry (g, entry, placed);
}

void ZARLayeredShadow::renderEntry (juce::Graphics& g, const ZARShadowEntry& entry, const juce::Path& shape)
{
    // With radius 4, offset (0, 2) and a shape of 100 by 20 placed at (10, 10), the box below is
    // 110 by 30 at (5, 7): the radius plus one pixel on each side.
    const int r = entry.radius;
    const auto shapeBounds = shape.getBounds();
    const int left = (int) std::floor (shapeBounds.getX());
    const int top = (int) std::floor (shapeBounds.getY());
    const int width = (int) std::ceil (shapeBounds.getRight()) - left;
    const int height = (int) std::ceil (shapeBounds.getBottom()) - top;

    // Only the part of the layer that the blur can carry into the image is drawn and blurred.
    const auto box = juce::Rectangle<int> (left + entry.offsetX - r - 1, top + entry.offsetY - r - 1, width + 2 * r + 2, height + 2 * r + 2)
                         .getIntersection (cachedImage.getBounds().expanded (r + 1));
    if (box.isEmpty() || box.getWidth() <= 2 || box.getHeight() <= 2)
        return;

    juce::Image layer (juce::Image::SingleChannel, box.getWidth(), box.getHeight(), true, juce::SoftwareImageType());
    {
        auto transform = juce::AffineTransform::translation ((float) (entry.offsetX - box.getX()), (float) (entry.offsetY - box.getY()));
        if (entry.spread != 0)
        {
            const float sign = entry.inner ? -1.0f : 1.0f;
            // A spread of 4 on a width of 100 gives 1.04 for an outer layer and 0.96 for an inner
            // one; jmax avoids a division by zero for a flat shape.
            const float sx = 1.0f + sign * (float) entry.spread / (float) juce::jmax (width, 1);
            const float sy = 1.0f + sign * (float) entry.spread / (float) juce::jmax (height, 1);
            // Pivot: the box centre, in the layer's own coordinates.
            const float px = (float) (box.getWidth() / 2);
            const float py = (float) (box.getHeight() / 2);
            transform = transform.followedBy (juce::AffineTransform::scale (sx, sy, px, py));
        }

        juce::Graphics lg (layer);
        lg.setColour (juce::Colours::white);
        if (entry.inner)
            lg.strokePath (shape, juce::PathStrokeType ((float) (2 * entry.spread + 1), juce::PathStrokeType::mitered, juce::PathStrokeType::butt), transform);
        else
            lg.fillPath (shape, transform);
    }

    applyStackBlur (layer, r);

    juce::Graphics::ScopedSaveState state (g);
    // An inner layer is a blurred outline that reaches both sides of the edge. The clip keeps the
    // part inside the shape, and the saved state lifts it again before the next entry.
    if (entry.inner)
        g.reduceClipRegion (shape);
    g.setColour (juce::Colour (entry.colour));
    g.drawImageAt (layer, box.getX(), box.getY(), true);
}
