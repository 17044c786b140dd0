/*
 * Paints one tab in three steps: the selected fill, the icon or caption, and the divider lines.
 * tabPosition steers each step, and the dividers come last so that the fill cannot cover them. The
 * position is read afresh at every paint, so an owner that changes it needs a repaint to show the
 * result.
 */
#include "ui/kit/button_styles/ZARBSBrindle_MBWidgetTab.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr float tabCornerSize = 16.0f;
constexpr juce::uint32 selectedFill = 0xff6d29d9;
constexpr juce::uint32 hoveredInk = 0xffa6aec0, idleInk = 0xffe4e4eb;
constexpr juce::uint32 tabDividerColour = 0xff434c5a;

// The end tabs reach 4h down so that only their top edge and one top corner show.
juce::Path tabShape (int position, float w, float h)
{
    // A position outside the three known ones leaves this path empty, so such a tab has no fill
    // even when on.
    juce::Path shape;
    // The extra height also protects the radius, which JUCE limits to half the rectangle's height:
    // a tab 22 high would allow only 11, while 88 allows the full 16. The first tab leaves the
    // leftmost pixel column unfilled, the last tab the rightmost.
    if (position == ZARBSBrindle_MBWidgetTab::firstTab)
        shape.addRoundedRectangle (1.0f, 0.0f, w - 1.0f, 4.0f * h, tabCornerSize, tabCornerSize, true, false, false, false);
    else if (position == ZARBSBrindle_MBWidgetTab::lastTab)
        shape.addRoundedRectangle (0.0f, 0.0f, w - 1.0f, 4.0f * h, tabCornerSize, tabCornerSize, false, true, false, false);
    else if (position == ZARBSBrindle_MBWidgetTab::middleTab)
        shape.addRectangle (0.0f, 0.0f, w, h);
    return shape;
}

void drawDividers (juce::Graphics& g, int position, float w, float h)
{
    g.setColour (juce::Colour (tabDividerColour));
    if (position == ZARBSBrindle_MBWidgetTab::lastTab)
    {
        // The half-pixel offset centres a one-pixel line on a pixel column, here x 0 to 1, so it
        // stays sharp instead of spreading over two columns.
        g.drawLine (0.5f, 0.5f, 0.5f, h, 1.0f);
        g.drawLine (0.0f, h - 0.5f, w, h - 0.5f, 1.0f);
    }
    else if (position == ZARBSBrindle_MBWidgetTab::middleTab)
    {
        g.drawLine (0.5f, 0.5f, 0.5f, h, 1.0f);
        g.drawLine (w - 0.5f, 0.0f, w - 0.5f, h, 1.0f);
        g.drawLine (1.0f, h - 0.5f, w, h - 0.5f, 1.0f);
    }
    else
    {
        g.drawLine (0.0f, h - 0.5f, w, h - 0.5f, 1.0f);
    }
}
} // namespace

ZARBSBrindle_MBWidgetTab::ZARBSBrindle_MBWidgetTab (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
}

void ZARBSBrindle_MBWidgetTab::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();
    const auto shape = tabShape (tabPosition, (float) w, (float) h);

    if (on)
        ZARButtonStyleDrawing::fillPath (g, shape, juce::Colour (selectedFill));
    // Depends on hover alone; the toggle state shows only in the fill.
    const auto ink = shouldDrawButtonAsHighlighted ? hoveredInk : idleInk;
    g.setColour (juce::Colour (ink));
    firstIcon.setColour (ink);

    if (tabPosition == firstTab)
    {
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) w / 2.0f, (float) h / 2.0f - 1.0f);
    }
    else
    {
        // Shifts the text area down by two pixels, and so its middle by one. The limit keeps the
        // remaining height from going negative in a tab under two pixels high.
        const auto top = juce::jmin (h, 2);
        g.setFont (ZARFonts::uiFont10());
        g.drawText (button->getButtonText(), 0, top, w, h - top, juce::Justification::centred, true);
    }

    drawDividers (g, tabPosition, (float) w, (float) h);
}
