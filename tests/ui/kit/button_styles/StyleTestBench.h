#pragma once

#include "ui/controls/ZARButton.h"
#include "ui/kit/KitTestImages.h"
#include "ui/kit/KitTestServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A ZARButton wearing one style, rendered off the desktop in the states a style tells apart.
enum class ButtonState
{
    off,
    offHover,
    on,
    onHover,
    down, // pressed while off, the mouse not counted as over
    disabled,
    onDown // pressed while on, the mouse not counted as over
};

inline const char* nameOf (ButtonState state)
{
    constexpr const char* names[] = { "off", "off-hover", "on", "on-hover", "down", "disabled", "on-down" };
    return names[(int) state];
}

// A 10 x 10 square that fills its view box: its centre pixel shows the icon's colour unblended.
inline const char squareSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                                R"(<rect x="0" y="0" width="10" height="10" fill="#000000"/></svg>)";

inline void giveIcon (ZARSVGIcon& icon, const char* svg = squareSvg)
{
    icon.svgData = svg;
    icon.svgDataSize = std::strlen (svg);
    icon.needsRebuild = true;
}

class StyleTestBench
{
public:
    StyleTestBench (int styleId, int w, int h, const juce::String& text = {})
    {
        button.setStyle (styleId);
        button.setButtonText (text);
        button.setBounds (0, 0, w, h);
    }

    template <typename Style>
    Style& style()
    {
        auto* s = dynamic_cast<Style*> (&button.getStyle());
        EXPECT_NE (s, nullptr);
        return *s;
    }

    juce::Image render (ButtonState state)
    {
        button.setToggleState (state == ButtonState::on || state == ButtonState::onHover || state == ButtonState::onDown,
                               juce::dontSendNotification);
        button.setEnabled (state != ButtonState::disabled);
        const auto highlighted = state == ButtonState::offHover || state == ButtonState::onHover;
        return renderFlags (highlighted, state == ButtonState::down || state == ButtonState::onDown);
    }

    // The paint with the two flags as given, for the pressed-state rules.
    juce::Image renderFlags (bool highlighted, bool down)
    {
        auto image = makeCanvas (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        button.getStyle().paint (g, highlighted, down);
        return image;
    }

    KitTestServices services;
    ZARButton button { &services };
};

// The colour of a two-stop linear gradient at a point: the point projected onto the line between the ends.
inline juce::Colour gradientAt (juce::uint32 from, juce::Point<float> start, juce::uint32 to, juce::Point<float> end, juce::Point<float> at)
{
    const auto axis = end - start;
    const auto t = juce::jlimit (0.0f, 1.0f, (at - start).getDotProduct (axis) / axis.getDotProduct (axis));
    return juce::Colour (from).interpolatedWith (juce::Colour (to), t);
}

// Red, green and blue within a few steps; alpha is left to the caller (antialiased ink is rarely opaque).
inline void expectRgbNear (juce::Colour actual, juce::uint32 expected, const std::string& where, int tolerance = 3)
{
    const juce::Colour e (expected);
    EXPECT_NEAR (actual.getRed(), e.getRed(), tolerance) << where;
    EXPECT_NEAR (actual.getGreen(), e.getGreen(), tolerance) << where;
    EXPECT_NEAR (actual.getBlue(), e.getBlue(), tolerance) << where;
}

// The bounds of all pixels with any ink.
inline juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

// One expected colour in a paint: at a pixel, or as the ink of text or an icon inside an area.
struct Probe
{
    enum class Kind
    {
        pixel,    // the pixel at the area's top left, alpha included
        pixelRgb, // the pixel's red, green and blue only: half-covered lines and rings
        ink,      // the most opaque pixel of the area: ink drawn on nothing
        inkOver,  // the pixel of the area farthest from background: ink drawn on a fill
        empty     // no pixel of the area has any alpha
    };

    Kind kind;
    juce::Rectangle<int> area;
    juce::uint32 colour = 0;
    juce::uint32 background = 0;
};

inline Probe pixelAt (int x, int y, juce::uint32 colour) { return { Probe::Kind::pixel, { x, y, 1, 1 }, colour }; }
inline Probe rgbAt (int x, int y, juce::uint32 colour) { return { Probe::Kind::pixelRgb, { x, y, 1, 1 }, colour }; }
inline Probe emptyAt (int x, int y) { return { Probe::Kind::empty, { x, y, 1, 1 } }; }
inline Probe emptyIn (juce::Rectangle<int> area) { return { Probe::Kind::empty, area }; }
inline Probe inkIn (juce::Rectangle<int> area, juce::uint32 colour) { return { Probe::Kind::ink, area, colour }; }
inline Probe inkOver (juce::Rectangle<int> area, juce::uint32 background, juce::uint32 colour)
{
    return { Probe::Kind::inkOver, area, colour, background };
}

// The pixel of area farthest in red, green and blue from a background colour: the ink of text on it.
inline juce::Colour farthestFrom (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 background)
{
    const juce::Colour bg (background);
    const auto distance = [bg] (juce::Colour c)
    { return std::abs (c.getRed() - bg.getRed()) + std::abs (c.getGreen() - bg.getGreen()) + std::abs (c.getBlue() - bg.getBlue()); };
    return bestPixelIn (image, area, bg, [&] (auto c, auto best)
                        { return c.getAlpha() == 255 && distance (c) > distance (best); });
}

inline void expectProbe (const juce::Image& image, const Probe& probe, const std::string& where)
{
    const auto at = where + " at " + probe.area.toString().toStdString();
    switch (probe.kind)
    {
        case Probe::Kind::pixel:
            // Translucent colours come back unpremultiplied, with a coarser red, green and blue.
            expectColourNear (image.getPixelAt (probe.area.getX(), probe.area.getY()), juce::Colour (probe.colour), at,
                              juce::Colour (probe.colour).getAlpha() < 0xc0 ? 8 : 3);
            break;
        case Probe::Kind::pixelRgb:
            expectRgbNear (image.getPixelAt (probe.area.getX(), probe.area.getY()), probe.colour, at, 4);
            break;
        case Probe::Kind::ink:
        {
            const auto ink = mostOpaqueIn (image, probe.area);
            EXPECT_NEAR (ink.getAlpha(), juce::Colour (probe.colour).getAlpha(), 3) << at << " ink alpha";
            expectRgbNear (ink, probe.colour, at + " ink", 8);
            break;
        }
        case Probe::Kind::inkOver:
            expectRgbNear (farthestFrom (image, probe.area, probe.background), probe.colour, at + " ink", 24);
            break;
        case Probe::Kind::empty:
            EXPECT_EQ (countPixelsOtherThan (image, probe.area, juce::Colour (0x00000000)), 0) << at << " is not empty";
            break;
    }
}

// One row of a paint table: a style on a button of a size and text, painted in a state, and what must
// show where. setUp runs after the style is chosen (icons, fields).
struct PaintRow
{
    int id;
    int w, h;
    const char* text;
    ButtonState state;
    std::vector<Probe> probes;
    std::function<void (StyleTestBench&)> setUp = {};
    const char* note = "";
};

inline void expectPaintRows (const std::vector<PaintRow>& rows)
{
    for (const auto& row : rows)
    {
        StyleTestBench bench (row.id, row.w, row.h, row.text);
        if (row.setUp)
            row.setUp (bench);
        const auto image = bench.render (row.state);
        const auto where = "id " + std::to_string (row.id) + " " + std::to_string (row.w) + "x" + std::to_string (row.h) + " \""
                           + row.text + "\" " + nameOf (row.state) + (std::string (row.note).empty() ? "" : " (" + std::string (row.note) + ")");
        for (const auto& probe : row.probes)
            expectProbe (image, probe, where);
    }
}

// The square test icon in the style's first icon.
inline void withSquareIcon (StyleTestBench& bench)
{
    giveIcon (bench.button.getStyle().firstIcon);
}

// The width of the glyph bounds of text laid out on one line, as JUCE 7 measures it.
inline float measuredWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}
