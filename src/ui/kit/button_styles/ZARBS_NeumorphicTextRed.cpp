/*
 * Maps toggle state and hover to a pair of colour ramps and paints them on the pill path cached at
 * the last resize, which also shapes the shadow. The text follows on top in a single colour that
 * does not depend on the state.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicTextRed.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"
#include "ui/kit/button_styles/ZARNeumorphicRamp.h"

namespace
{
using Run = ZARNeumorphicRamp::Run;

// Hover replaces only the second ramp and leaves the fill of the current toggle state alone.
// Because the off case is tested first, the plain highlighted test below it stands for on.
ZARNeumorphicLook redLookFor (bool on, bool highlighted)
{
    constexpr ZARNeumorphicRamp onFill { 0xffff4647, 0xffffa42e, Run::diagonal };
    constexpr ZARNeumorphicRamp offFill { 0xff434c5a, 0xff353d47, Run::vertical };

    if (highlighted && ! on)
        return { offFill, ZARNeumorphicRamp::solid (0xffff4647) };
    if (highlighted)
        return { onFill, ZARNeumorphicRamp::solid (0xfff2f2f5) };
    // The second ramp takes the fill's two colours in reverse, so along the shared diagonal each
    // end pairs one colour with the other.
    if (on)
        return { onFill, { 0xffffa42e, 0xffff4647, Run::diagonal } };
    return { offFill, { 0xff6f788a, 0xff434c5a, Run::vertical } };
}
} // namespace

ZARBS_NeumorphicTextRed::ZARBS_NeumorphicTextRed (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    showShadow (10);
}

void ZARBS_NeumorphicTextRed::buttonResized()
{
    outlinePath = ZARNeumorphicOutline::pill (button->getWidth(), button->getHeight());
    shadow->setShadowShape (outlinePath);
}

void ZARBS_NeumorphicTextRed::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    redLookFor (button->getToggleState(), shouldDrawButtonAsHighlighted).paint (g, outlinePath, button->getWidth(), button->getHeight());
    // The text keeps its own font; the style's font field is not read.
    ZARButtonStyleDrawing::drawCentredText (g, *button, ZARFonts::uiFont10(), 0xfff2f2f5);
}
