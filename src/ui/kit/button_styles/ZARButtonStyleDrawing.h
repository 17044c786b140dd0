#pragma once

#include "ui/kit/ZARSVGIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZARButtonStyleBase;

// Small drawing steps that several button styles share.
namespace ZARButtonStyleDrawing
{
bool holdsSvgData (const ZARSVGIcon& icon);

// At natural size with its centre on (x, y).
void drawIconCentredOn (juce::Graphics& g, ZARSVGIcon& icon, float x, float y);

// Width of the outline of the icon's drawing, 0 without one; rebuilds the icon first when its data changed.
float iconOutlineWidth (ZARSVGIcon& icon);

// Width of the glyph bounds of text set in font.
float glyphWidth (const juce::String& text, const juce::Font& font);

// The state colour of the flat icon styles; with downFirst a press shows the on-while-highlighted colour.
juce::uint32 flatStateColour (const ZARButtonStyleBase& style, bool on, bool highlighted, bool down, bool downFirst);

// A linear gradient between two opaque colours.
juce::ColourGradient opaqueGradient (juce::uint32 from, juce::Point<float> start, juce::uint32 to, juce::Point<float> end);

// The state colour by toggle state and highlight alone: off, off highlighted, on, on highlighted.
juce::uint32 stateColour (const ZARButtonStyleBase& style, bool on, bool highlighted);

// Hover darkening: red, green and blue multiplied by 5/7 and truncated, alpha kept.
juce::Colour darkened (juce::Colour colour);

// (0.5, 0.5, w - 1, h - 1), never negative: a 1-pixel outline in it lands on whole pixels.
juce::Rectangle<float> insetBox (int w, int h);

// Fills or strokes (mitred, flat ends) a path; nothing for an empty clip or path.
void fillPath (juce::Graphics& g, const juce::Path& path, const juce::FillType& fill);
void strokePath (juce::Graphics& g, const juce::Path& path, const juce::FillType& fill, float thickness = 1.0f);

// The button text in (0, 0, w, h), centred, cut with an ellipsis.
void drawCentredText (juce::Graphics& g, const juce::Button& button, const juce::Font& font, juce::uint32 colour);
} // namespace ZARButtonStyleDrawing
