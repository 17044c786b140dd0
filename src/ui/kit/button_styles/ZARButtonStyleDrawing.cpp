/*
 * Gives the button styles stateless helpers for icons, text measuring, state colours, gradients
 * and paths. The path and text helpers set the fill on the graphics context and leave it set, so
 * each caller or later step has to choose its own colour before drawing.
 */
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

#include "ui/kit/ZARDrawingHelpers.h"
#include "ui/kit/button_styles/ZARButtonStyleBase.h"

bool ZARButtonStyleDrawing::holdsSvgData (const ZARSVGIcon& icon)
{
    return icon.svgData != nullptr && icon.svgDataSize > 0;
}

void ZARButtonStyleDrawing::drawIconCentredOn (juce::Graphics& g, ZARSVGIcon& icon, float x, float y)
{
    icon.draw (g, juce::Rectangle<float> (x, y, 0.0f, 0.0f));
}

float ZARButtonStyleDrawing::iconOutlineWidth (ZARSVGIcon& icon)
{
    // The width has to come from a drawing that matches the current data. Clearing the flag keeps
    // the next call from rebuilding again.
    if (icon.needsRebuild)
    {
        icon._rebuildDrawable();
        icon.needsRebuild = false;
    }
    const auto* drawable = icon.getDrawable();
    return drawable != nullptr ? drawable->getOutlineAsPath().getBounds().getWidth() : 0.0f;
}

float ZARButtonStyleDrawing::glyphWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // Start 0 and count -1 take in all glyphs, and true counts blanks as well, so trailing spaces
    // widen the result.
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

juce::uint32 ZARButtonStyleDrawing::flatStateColour (const ZARButtonStyleBase& style, bool on, bool highlighted, bool down, bool downFirst)
{
    // A press wins over toggle state and hover here. With downFirst false, down is ignored: an
    // off, highlighted, pressed button gets offOverColour, but onOverColour with downFirst true.
    if (downFirst && down)
        return style.onOverColour;
    if (on)
        return highlighted ? style.onOverColour : style.onColour;
    return highlighted ? style.offOverColour : style.offColour;
}

juce::uint32 ZARButtonStyleDrawing::stateColour (const ZARButtonStyleBase& style, bool on, bool highlighted)
{
    // Passing false twice takes the press out of the choice.
    return flatStateColour (style, on, highlighted, false, false);
}

juce::Colour ZARButtonStyleDrawing::darkened (juce::Colour colour)
{
    return darkenedForHover (colour);
}

juce::Rectangle<float> ZARButtonStyleDrawing::insetBox (int w, int h)
{
    // For 100 by 20 the box runs from 0.5 to 99.5 across, so a 1-pixel stroke covers 0 to 100 and
    // stays inside the button.
    return { 0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0) };
}

juce::ColourGradient ZARButtonStyleDrawing::opaqueGradient (juce::uint32 from, juce::Point<float> start, juce::uint32 to, juce::Point<float> end)
{
    // Alpha is forced to full, so the top byte of either colour has no effect.
    return { juce::Colour (from).withAlpha (1.0f), start, juce::Colour (to).withAlpha (1.0f), end, false };
}

void ZARButtonStyleDrawing::fillPath (juce::Graphics& g, const juce::Path& path, const juce::FillType& fill)
{
    // Leaves before touching the fill, so the context keeps its previous one. Styles that build
    // their path on resize pass an empty path until then.
    if (g.isClipEmpty() || path.isEmpty())
        return;
    g.setFillType (fill);
    g.fillPath (path);
}

void ZARButtonStyleDrawing::strokePath (juce::Graphics& g, const juce::Path& path, const juce::FillType& fill, float thickness)
{
    if (g.isClipEmpty() || path.isEmpty())
        return;
    g.setFillType (fill);
    // The stroke is centred on the path, so half the thickness falls outside it.
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void ZARButtonStyleDrawing::drawCentredText (juce::Graphics& g, const juce::Button& button, const juce::Font& font, juce::uint32 colour)
{
    // Set here because a preceding fillPath or strokePath leaves its own fill on the context.
    g.setColour (juce::Colour (colour));
    g.setFont (font);
    g.drawText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred, true);
}
