/*
 * Hands the pill and disc to a shared painter and then draws the icon on top. The outline made on
 * resize serves both the shadow and the painter.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicSVGAlt1.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"
#include "ui/kit/button_styles/ZARNeumorphicInsetPill.h"
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"

ZARBS_NeumorphicSVGAlt1::ZARBS_NeumorphicSVGAlt1 (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    showShadow (15);
}

void ZARBS_NeumorphicSVGAlt1::buttonResized()
{
    outlinePath = ZARNeumorphicOutline::insetPill (button->getWidth(), button->getHeight());
    shadow->setShadowShape (outlinePath);
}

void ZARBS_NeumorphicSVGAlt1::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    using Run = ZARNeumorphicRamp::Run;
    const auto w = button->getWidth();
    const auto h = button->getHeight();

    // The icon goes in as well because the painter may recolour it; nothing here sets its colour,
    // so the icon must be drawn after this call.
    ZARNeumorphicInsetPill::paint (g, outlinePath, w, h, button->getToggleState(), shouldDrawButtonAsHighlighted,
                                   { { 0xff8d7aff, 0xff541daa, Run::corner }, { 0xff665cea, 0xff8d7aff, Run::corner } }, firstIcon);

    // Centred on the inset pill rather than on the button.
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) (juce::jmax (w - 2, 0) / 2 + 1), (float) (juce::jmax (h - 2, 0) / 2 + 1));
}
