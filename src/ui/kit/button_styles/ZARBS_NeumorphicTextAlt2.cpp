/*
 * Chooses a pair of colour ramps from toggle state and hover, and paints it on a pill path that is
 * rebuilt at each resize and shared with the shadow. The text is drawn last, in one colour for
 * every state, so the ramps alone show the state.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicTextAlt2.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"
#include "ui/kit/button_styles/ZARNeumorphicRamp.h"

namespace
{
using Run = ZARNeumorphicRamp::Run;

// The order of the tests matters: the off case of hover leaves first, so the second hover test can
// only mean on. With on and highlighted both true, the first test fails and the second returns
// onFill with the solid light ramp.
ZARNeumorphicLook alt2LookFor (bool on, bool highlighted)
{
    constexpr ZARNeumorphicRamp onFill { 0xff665cea, 0xff8d7aff, Run::diagonal };
    const auto offFill = ZARNeumorphicRamp::solid (0xff434c5a);

    if (highlighted && ! on)
        return { offFill, ZARNeumorphicRamp::solid (0xff8d7aff) };
    if (highlighted)
        return { onFill, ZARNeumorphicRamp::solid (0xfff2f2f5) };
    if (on)
        return { onFill, { 0xff8d7aff, 0xff541daa, Run::diagonal } };
    return { offFill, { 0xff6f788a, 0xff434c5a, Run::vertical } };
}
} // namespace

ZARBS_NeumorphicTextAlt2::ZARBS_NeumorphicTextAlt2 (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    showShadow (12);
}

void ZARBS_NeumorphicTextAlt2::buttonResized()
{
    // Paint reuses this path, so pill and shadow keep the same shape between resizes.
    outlinePath = ZARNeumorphicOutline::pill (button->getWidth(), button->getHeight());
    shadow->setShadowShape (outlinePath);
}

void ZARBS_NeumorphicTextAlt2::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    alt2LookFor (button->getToggleState(), shouldDrawButtonAsHighlighted).paint (g, outlinePath, button->getWidth(), button->getHeight());
    // The text keeps its own font; the style's font field is not read.
    ZARButtonStyleDrawing::drawCentredText (g, *button, ZARFonts::uiFont10(), 0xfff2f2f5);
}
