/*
 * Turns the button's three state flags into a look, paints it through an outline prepared on
 * resize, and puts the text over it. The shadow gets the same outline, so a new shape must be
 * given to both. The text keeps one colour in all states; only the pill changes.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicText.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"
#include "ui/kit/button_styles/ZARNeumorphicRamp.h"

namespace
{
using Run = ZARNeumorphicRamp::Run;

// The order of the tests matters, since several flags can be set at once: a button that is on,
// hovered and pressed takes the pressed look.
ZARNeumorphicLook lookFor (bool on, bool highlighted, bool down)
{
    constexpr ZARNeumorphicRamp onFill { 0xff665cea, 0xff8d7aff, Run::diagonal };
    constexpr ZARNeumorphicRamp offFill { 0xff434c5a, 0xff353d47, Run::vertical };

    // A press shows first, whatever the toggle state.
    if (down)
        return { { 0xff8d7aff, 0xff665cea, Run::diagonal }, ZARNeumorphicRamp::solid (0xffa68bfa) };
    // Hover keeps the fill of the current toggle state and changes only the second ramp.
    if (highlighted && ! on)
        return { offFill, ZARNeumorphicRamp::solid (0xff8d7aff) };
    if (highlighted)
        return { onFill, ZARNeumorphicRamp::solid (0xfff2f2f5) };
    if (on)
        return { onFill, { 0xff8d7aff, 0xff541daa, Run::diagonal } };
    return { offFill, { 0xff6f788a, 0xff434c5a, Run::vertical } };
}
} // namespace

ZARBS_NeumorphicText::ZARBS_NeumorphicText (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::uiFont10();
    showShadow (10);
}

void ZARBS_NeumorphicText::buttonResized()
{
    outlinePath = ZARNeumorphicOutline::pill (button->getWidth(), button->getHeight());
    // Passed on at each resize, or the shadow would keep the shape of the old size.
    shadow->setShadowShape (outlinePath);
}

void ZARBS_NeumorphicText::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    lookFor (button->getToggleState(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown)
        .paint (g, outlinePath, button->getWidth(), button->getHeight());
    ZARButtonStyleDrawing::drawCentredText (g, *button, font, 0xfff2f2f5);
}
