/*
 * Draws a disc and an icon on it from a look chosen by toggle and hover state. A resize builds the
 * outline once and gives it to both the shadow and later paints, so the two keep the same shape.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicSVG.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"
#include "ui/kit/button_styles/ZARNeumorphicRamp.h"

ZARBS_NeumorphicSVG::ZARBS_NeumorphicSVG (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    // The four colours start equal, so the icon looks the same in each state until an owner
    // changes one.
    offColour = offOverColour = onColour = onOverColour = 0xfff2f2f5;
    showShadow (10);
}

void ZARBS_NeumorphicSVG::buttonResized()
{
    outlinePath = ZARNeumorphicOutline::ellipse (button->getWidth(), button->getHeight());
    // The pointer is used without a check, so the shadow must be in place before the first resize.
    shadow->setShadowShape (outlinePath);
}

void ZARBS_NeumorphicSVG::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    using Run = ZARNeumorphicRamp::Run;
    constexpr ZARNeumorphicRamp onFill { 0xff665cea, 0xff8d7aff, Run::rim };
    constexpr ZARNeumorphicRamp offFill { 0xff353d47, 0xff282c33, Run::rim };

    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();

    // Starts as off without hover; the branches below replace it for the other three cases. Hover
    // keeps the fill ramp and changes the second one to a solid colour.
    ZARNeumorphicLook look { offFill, ZARNeumorphicRamp::solid (0xff1c1f24) };
    auto iconColour = offColour;
    if (shouldDrawButtonAsHighlighted && ! on)
    {
        look = { offFill, ZARNeumorphicRamp::solid (0xff8d7aff) };
        iconColour = offOverColour;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        look = { onFill, ZARNeumorphicRamp::solid (0xffe4e4eb) };
        iconColour = onOverColour;
    }
    else if (on)
    {
        look = { onFill, { 0xff8d7aff, 0xff541daa, Run::rim } };
        iconColour = onColour;
    }

    look.paint (g, outlinePath, w, h);
    firstIcon.setColour (iconColour);
    // Whole-number halves, so at a width of 25 the icon is centred on 12.
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) (w / 2), (float) (h / 2));
}
