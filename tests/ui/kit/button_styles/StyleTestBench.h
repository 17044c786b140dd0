#pragma once

#include "ui/controls/ZARButton.h"
#include "ui/kit/KitTestImages.h"
#include "ui/kit/KitTestServices.h"

#include <gtest/gtest.h>

// A ZARButton wearing one style, rendered off the desktop in the states a style tells apart.
enum class ButtonState
{
    off,
    offHover,
    on,
    onHover,
    down, // pressed while off, the mouse not counted as over
    disabled
};

inline const char* nameOf (ButtonState state)
{
    constexpr const char* names[] = { "off", "off-hover", "on", "on-hover", "down", "disabled" };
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
        button.setToggleState (state == ButtonState::on || state == ButtonState::onHover, juce::dontSendNotification);
        button.setEnabled (state != ButtonState::disabled);
        const auto highlighted = state == ButtonState::offHover || state == ButtonState::onHover;
        return renderFlags (highlighted, state == ButtonState::down);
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
