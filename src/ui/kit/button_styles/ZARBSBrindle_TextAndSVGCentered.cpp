/*
 * Measures the caption and the icon, then places them as a group, side by side or stacked.
 * Colouring comes first because it can leave the icon due for a rebuild, and the measurement needs
 * the finished drawable.
 */
#include "ui/kit/button_styles/ZARBSBrindle_TextAndSVGCentered.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

#include <cmath>

namespace
{
// The icon's natural width: the top edge of its view box, whatever the paths inside cover.
float naturalWidth (const juce::Drawable& drawable)
{
    // A composite carries its own content box, including empty space around the artwork; other
    // drawables only have the bounds of what they draw.
    if (const auto* composite = dynamic_cast<const juce::DrawableComposite*> (&drawable))
        return composite->getBoundingBox().getWidth();
    return drawable.getDrawableBounds().getWidth();
}
} // namespace

ZARBSBrindle_TextAndSVGCentered::ZARBSBrindle_TextAndSVGCentered (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::uiFont10();
    attachShadowSwitchedOff();
}

float ZARBSBrindle_TextAndSVGCentered::sideBySideMargin (int w, float textW, float iconW, float gap)
{
    // With a width of 100, text 40, icon 13 and gap 7, the group takes 60 and leaves 20 on each
    // side.
    return ((float) w - (textW + iconW + gap)) / 2.0f;
}

void ZARBSBrindle_TextAndSVGCentered::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto text = button->getButtonText();

    g.setFont (font);
    const auto colour = ZARButtonStyleDrawing::stateColour (*this, button->getToggleState(), shouldDrawButtonAsHighlighted);
    g.setColour (juce::Colour (colour));
    firstIcon.setColour (colour);

    // Rounded up because the width is later cut to a whole number; rounding down could make the
    // caption too narrow for itself and bring in an ellipsis.
    const auto textW = std::ceil (ZARButtonStyleDrawing::glyphWidth (text, font));

    if (firstIcon.needsRebuild)
    {
        // Rebuilt here, before the drawable is fetched, so that the width below comes from the
        // current icon.
        firstIcon._rebuildDrawable();
        firstIcon.needsRebuild = false;
    }
    const auto* drawable = firstIcon.getDrawable();
    if (drawable == nullptr)
        return;
    const auto iconW = naturalWidth (*drawable);

    if (! iconAboveText)
    {
        const auto m = sideBySideMargin (w, textW, iconW, iconTextGap);
        // Continuing the numbers for a width of 100: the text starts at 20 + 13 + 7 = 40 and ends
        // at 80, while the icon is centred at 26.5.
        const auto x = (int) (iconW + m + iconTextGap + groupOffsetX);
        g.drawText (text, x, 0, (int) textW, h, juce::Justification::centredLeft, true);
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, m + iconW / 2.0f + groupOffsetX, (float) h / 2.0f);
    }
    else
    {
        // The caption takes the lower half and the icon is centred in the upper one: at height 40
        // the text spans 20 to 40 and the icon centre is at 10.
        const auto half = juce::jmax (h / 2, 0);
        g.drawText (text, 0, half, w, half, justification, true);
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) w / 2.0f + groupOffsetX, (float) (half / 2));
    }
}
