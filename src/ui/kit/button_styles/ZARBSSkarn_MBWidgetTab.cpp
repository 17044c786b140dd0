/*
 * Looks up a layout row by tab position and paints from it: a background shape, then text, then an
 * icon. The fill appears only while the tab is on or hovered, and the ink depends on the toggle
 * state alone. Placing the icon beside the text needs the same inset and font that the text was
 * drawn with, so both are worked out once and shared.
 */
#include "ui/kit/button_styles/ZARBSSkarn_MBWidgetTab.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

#include <iterator>

namespace
{
enum class Shape
{
    none,
    plain,       // (0, 0, w, h)
    topLeft,     // (0, 0, w, 4h), only the top-left corner rounded
    topRight,    // (0, 0, w, 4h), only the top-right corner rounded
    bottomLeft,  // (0, -4h, w, 5h), only the bottom-left corner rounded
    bottomRight, // (0, -4h, w, 5h), only the bottom-right corner rounded
};

enum class Icon
{
    none,
    alone,      // natural size, centred
    besideText, // fitted into a 20-pixel box left of the text
};

// The compact setting overrides only the inset; shape, text and icon follow the row in both
// layouts.
struct TabLayout
{
    Shape shape;
    bool text;
    Icon icon;
    int textInset; // left of the text; 0 in the compact layout
};

// Indexed by tab position 0 to 6.
constexpr TabLayout layouts[] {
    { Shape::topLeft, false, Icon::alone, 0 },
    { Shape::plain, true, Icon::none, 0 },
    { Shape::plain, true, Icon::none, 0 },
    { Shape::topRight, false, Icon::alone, 0 },
    { Shape::bottomLeft, true, Icon::besideText, 25 },
    { Shape::bottomRight, true, Icon::besideText, 10 },
    { Shape::plain, true, Icon::besideText, 10 },
};
// Having no shape, such a tab shows no background even when on or hovered.
constexpr TabLayout outsideTheStrip { Shape::none, true, Icon::none, 0 };

const TabLayout& layoutFor (int position)
{
    // Both ends are checked because the position is a plain int that any owner can set; a negative
    // or too large value gets the fallback row.
    return position >= 0 && position < (int) std::size (layouts) ? layouts[position] : outsideTheStrip;
}

// The rounded shapes extend far past one side of the button, which cuts off the surplus. This
// keeps the straight sides running to the joined edge and leaves enough height for the full
// radius, which JUCE limits to half the rectangle.
juce::Path shapeOf (Shape shape, float w, float h, float r)
{
    juce::Path path;
    switch (shape)
    {
        case Shape::plain:
            path.addRectangle (0.0f, 0.0f, w, h);
            break;
        case Shape::topLeft:
        case Shape::topRight:
            path.addRoundedRectangle (0.0f, 0.0f, w, 4.0f * h, r, r, shape == Shape::topLeft, shape == Shape::topRight, false, false);
            break;
        case Shape::bottomLeft:
        case Shape::bottomRight:
            // Starting at -4h with a height of 5h puts the lower edge at h: for a height of 30 it
            // runs from -120 to 30.
            path.addRoundedRectangle (0.0f, -4.0f * h, w, 5.0f * h, r, r, false, false, shape == Shape::bottomLeft, shape == Shape::bottomRight);
            break;
        case Shape::none:
            break;
    }
    return path;
}

// The hovered on fill is the plain on purple at about three quarters opacity, so what lies behind
// tints it.
constexpr juce::uint32 hoveredOffFill = 0xff282c33, hoveredOnFill = 0xbf8d7aff, onFill = 0xff8d7aff;
constexpr juce::uint32 offInk = 0xffe4e4eb, onInk = 0xfff2f2f5;

// Measured from the text's left edge to the box's left edge. With a box 20 wide, that leaves a gap
// of 3, or 5 when compact.
constexpr float iconBoxLeftOfText = 23.0f, compactIconBoxLeftOfText = 25.0f;
constexpr float iconBoxY = 4.0f, iconBoxSize = 20.0f;
} // namespace

ZARBSSkarn_MBWidgetTab::ZARBSSkarn_MBWidgetTab (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
}

float ZARBSSkarn_MBWidgetTab::iconBoxX (int w, int inset, float textW, bool compact)
{
    // Finds the middle of the area after the inset, steps back half the text, then the box
    // distance. For width 100, inset 25 and text 30 that is 25 + 37 - 15 - 23 = 24; the division
    // of 75 by 2 drops its remainder.
    return (float) (inset + (w - inset) / 2) - textW / 2.0f - (compact ? compactIconBoxLeftOfText : iconBoxLeftOfText);
}

void ZARBSSkarn_MBWidgetTab::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();
    const auto& layout = layoutFor (tabPosition);
    const auto shape = shapeOf (layout.shape, (float) w, (float) h, tabCornerSize);

    if (shouldDrawButtonAsHighlighted || on)
    {
        // Hover is tested first, so a hovered on tab takes the translucent purple rather than the
        // solid one.
        const auto fill = shouldDrawButtonAsHighlighted ? (on ? hoveredOnFill : hoveredOffFill) : onFill;
        ZARButtonStyleDrawing::fillPath (g, shape, juce::Colour (fill));
    }
    const auto ink = on ? onInk : offInk;
    g.setColour (juce::Colour (ink));
    firstIcon.setColour (ink);

    const auto tabFont = ZARFonts::uiFont10(); // fixed, whatever the owner sets
    const auto text = button->getButtonText();
    // Capped at the width, so that w - inset cannot go negative in a tab narrower than its inset.
    const auto inset = juce::jmin (compactLayout ? 0 : layout.textInset, w);
    if (layout.text)
    {
        g.setFont (tabFont);
        g.drawText (text, inset, 0, w - inset, h, juce::Justification::centred, true);
    }

    if (layout.icon == Icon::besideText)
    {
        const auto x = iconBoxX (w, inset, ZARButtonStyleDrawing::glyphWidth (text, tabFont), compactLayout);
        // The box keeps 4 pixels free above and below: at height 30 it is 22 high, from y 4 to 26.
        firstIcon.drawFitted (g, { x, iconBoxY, iconBoxSize, (float) h - 2.0f * iconBoxY });
    }
    else if (layout.icon == Icon::alone)
    {
        // One pixel below the middle: at height 30 the centre is at y 16.
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) (w / 2), (float) (h / 2 + 1));
    }
}
