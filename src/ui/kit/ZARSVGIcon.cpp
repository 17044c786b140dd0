/*
 * Turns SVG bytes into a drawable on the first draw and paints it centred, scaled and rotated. A
 * colour is applied by editing the parsed document, writing it back to svgText and parsing that
 * into a new drawable. setColour does this at once when text is already built; otherwise it only
 * records the colour, and the rebuild started by drawWith applies it.
 */
#include "ui/kit/ZARSVGIcon.h"

namespace
{
std::unique_ptr<juce::Drawable> parseDrawable (const juce::String& text)
{
    if (auto xml = juce::parseXML (text))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

// Only attributes already in the element are rewritten, so a shape that inherits its paint or has
// none does not gain a fill or stroke.
void setIfPresent (juce::XmlElement& element, const juce::Identifier& name, const juce::String& value)
{
    if (element.hasAttribute (name.toString()))
        element.setAttribute (name, value);
}
} // namespace

ZARSVGIcon::ZARSVGIcon (const void* data, std::uint64_t size)
    : svgData (data)
    , svgDataSize (size)
    , needsRebuild (data != nullptr)
{
}

juce::String ZARSVGIcon::colourText (juce::uint32 argb)
{
    // The mask drops alpha, which opacityText carries, and the padding keeps leading zeros:
    // 0xff001234 becomes "#001234", not "#1234".
    return "#" + juce::String::toHexString ((int) (argb & 0xffffffu)).paddedLeft ('0', 6);
}

juce::String ZARSVGIcon::opacityText (juce::uint32 argb)
{
    // The top byte maps to 0..1, so 0x80 gives 128 / 255, about 0.502.
    const float alpha = (float) (argb >> 24) / 255.0f;
    return juce::JSON::toString (juce::var ((double) alpha));
}

void ZARSVGIcon::recolourDocument (juce::XmlElement& root) const
{
    const bool fills = colourMode == 0 || colourMode == 2;
    const bool strokes = colourMode == 1 || colourMode == 2;
    const auto paint = colourText (colour);
    const auto opacity = opacityText (colour);

    auto apply = [&] (juce::XmlElement& element)
    {
        if (fills)
        {
            setIfPresent (element, "fill", paint);
            setIfPresent (element, "fill-opacity", opacity);
        }
        if (strokes)
        {
            setIfPresent (element, "stroke", paint);
            setIfPresent (element, "stroke-opacity", opacity);
        }
    };

    // Two levels below the root: the icons keep their paint there; deeper elements stay as drawn.
    for (auto* child : root.getChildIterator())
    {
        apply (*child);
        for (auto* grandChild : child->getChildIterator())
            apply (*grandChild);
    }
}

void ZARSVGIcon::_rebuildDrawable()
{
    svgText = (svgData != nullptr && svgDataSize > 0)
                  ? juce::String::fromUTF8 (static_cast<const char*> (svgData), (int) svgDataSize)
                  : juce::String();

    if (recolour)
    {
        auto xml = juce::parseXML (svgText);
        if (xml == nullptr)
        {
            // Text that does not parse leaves no drawable, so drawWith paints nothing instead of
            // an outdated picture.
            drawable.reset();
            return;
        }
        recolourDocument (*xml);
        svgText = xml->toString();
    }

    drawable = parseDrawable (svgText);
}

void ZARSVGIcon::setColour (juce::uint32 newColour)
{
    // The first call always recolours, even with the initial colour: until then the document's own paint shows.
    if (newColour == colour && recolour && ! forceRecolour)
        return;

    colour = newColour;
    recolour = true;
    // forceRecolour lets one call with an unchanged colour through and is then spent.
    forceRecolour = false;

    // While a rebuild is pending it applies the colour itself.
    if (needsRebuild || svgText.isEmpty())
        return;

    // Text that was already recoloured can be recoloured again, since the attributes stay in place
    // and only their values change.
    auto xml = juce::parseXML (svgText);
    if (xml == nullptr)
        return;

    recolourDocument (*xml);
    svgText = xml->toString();
    drawable = parseDrawable (svgText);
}

void ZARSVGIcon::draw (juce::Graphics& g, juce::Rectangle<float> area)
{
    drawWith (g, area, false);
}

void ZARSVGIcon::drawFitted (juce::Graphics& g, juce::Rectangle<float> area)
{
    drawWith (g, area, true);
}

void ZARSVGIcon::drawWith (juce::Graphics& g, juce::Rectangle<float> area, bool fitted)
{
    if (needsRebuild)
    {
        _rebuildDrawable();
        // Cleared even when parsing failed, so a bad document is not parsed again on every paint.
        needsRebuild = false;
    }
    if (drawable == nullptr)
        return;

    const auto b = drawable->getDrawableBounds();
    juce::AffineTransform placement;
    if (b.getWidth() > 0.0f && b.getHeight() > 0.0f)
    {
        // For bounds of 20 x 10 in an area of 100 x 30, the fitted scale is min (5, 3) = 3; the 60
        // x 30 result starts 20 from the left edge. Subtracting the scaled bounds origin cancels
        // any offset inside the document.
        const float k = fitted ? juce::jmin (area.getWidth() / b.getWidth(), area.getHeight() / b.getHeight()) : 1.0f;
        placement = juce::AffineTransform::scale (k)
                        .translated (area.getX() + (area.getWidth() - b.getWidth() * k) / 2.0f - b.getX() * k,
                                     area.getY() + (area.getHeight() - b.getHeight() * k) / 2.0f - b.getY() * k);
    }

    // Rotation comes after placement, so it turns the icon about the middle of the area, not the
    // document's origin.
    const auto transform = placement.rotated (rotation, area.getCentreX(), area.getCentreY());
    drawable->draw (g, 1.0f, transform);
}
