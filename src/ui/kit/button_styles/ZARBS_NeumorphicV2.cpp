/*
 * Draws a box from a cached outline and four cached gradients, one fill and one outline for each
 * toggle state. The constructor creates the gradients, a resize rebuilds the outline and moves the
 * gradient ends, and paint only picks among them. The content then takes one of three routes: text
 * alone, icon alone, or both side by side.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicV2.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"

#include <cmath>

namespace
{
constexpr juce::uint32 contentColour = 0xffe4e4eb;
constexpr float iconTextGap = 8.0f;

// Colours stay untouched, so a darker off face chosen in rebuildGradients survives every resize.
void moveEnds (juce::ColourGradient& gradient, juce::Point<float> start, juce::Point<float> end)
{
    gradient.point1 = start;
    gradient.point2 = end;
}
} // namespace

ZARBS_NeumorphicV2::ZARBS_NeumorphicV2 (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    // Read only when the outline is built in buttonResized, so a later change shows from the next
    // resize.
    cornerSize = 4.0f;
    showShadow (20);
    // Has to come before the first resize, which moves end points but supplies no colours.
    rebuildGradients (false);
}

void ZARBS_NeumorphicV2::rebuildGradients (bool darker)
{
    using ZARButtonStyleDrawing::opaqueGradient;
    // Far edge of a box one pixel in: a width of 100 gives 99. At width 0 it gives 1, the same as
    // the start, and never less.
    const auto right = (float) (juce::jmax (button->getWidth() - 2, 0) + 1);
    const auto bottom = (float) (juce::jmax (button->getHeight() - 2, 0) + 1);
    const juce::Point<float> topLeft (1.0f, 1.0f), downwards (1.0f, bottom), across (right, bottom);

    offFillGradient = darker ? opaqueGradient (0xff282c33, topLeft, 0xff1c1f24, downwards)
                             : opaqueGradient (0xff434c5a, topLeft, 0xff353d47, downwards);
    offOutlineGradient = opaqueGradient (0xff6f788a, topLeft, 0xff434c5a, downwards);
    onFillGradient = opaqueGradient (0xff8d7aff, topLeft, 0xff541daa, across);
    onOutlineGradient = opaqueGradient (0xff665cea, topLeft, 0xff8d7aff, across);
}

void ZARBS_NeumorphicV2::buttonResized()
{
    const auto h = button->getHeight();
    outlinePath = ZARNeumorphicOutline::roundedBox (button->getWidth(), h, cornerSize);
    shadow->setShadowShape (outlinePath);

    // From the first resize on, all four run straight down the new height.
    const juce::Point<float> start (1.0f, 1.0f), end (1.0f, (float) (juce::jmax (h - 2, 0) + 1));
    // The list holds pointers so that moveEnds changes the members and not copies of them.
    for (auto* gradient : { &offFillGradient, &offOutlineGradient, &onFillGradient, &onOutlineGradient })
        moveEnds (*gradient, start, end);
}

void ZARBS_NeumorphicV2::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();
    const auto text = button->getButtonText();

    ZARButtonStyleDrawing::fillPath (g, outlinePath, on ? onFillGradient : offFillGradient);
    // Hover borrows the on outline for an off button; a button that is already on looks the same
    // with or without it.
    ZARButtonStyleDrawing::strokePath (g, outlinePath, on || shouldDrawButtonAsHighlighted ? onOutlineGradient : offOutlineGradient);

    const auto textFont = ZARFonts::uiFont12();
    g.setFont (textFont);
    g.setColour (juce::Colour (contentColour));

    if (! ZARButtonStyleDrawing::holdsSvgData (firstIcon))
    {
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
        return;
    }

    if (text.isEmpty())
    {
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) w / 2.0f, (float) h / 2.0f);
        return;
    }

    // Icon, gap and text form one group centred in the button.
    const auto iconW = ZARButtonStyleDrawing::iconOutlineWidth (firstIcon);
    const auto textW = ZARButtonStyleDrawing::glyphWidth (text, textFont);
    // Centre of the icon, not its left edge. With w 100, text 40 and icon 16 it is 50 - 28 + 8 - 4
    // = 26, so the icon covers 18 to 34, the text starts at 42 and ends at 82, and the group's
    // middle is 50.
    const auto iconX = (float) w / 2.0f - (textW + iconW) / 2.0f + iconW / 2.0f - iconTextGap / 2.0f;
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, iconX, (float) h / 2.0f);

    const auto textX = juce::roundToInt (iconX + iconW / 2.0f + iconTextGap);
    g.drawText (text, textX, 0, w, h, juce::Justification::centredLeft, true);
}
