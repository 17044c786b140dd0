/*
 * Draws a tab outline built ahead of time, then an icon and text whose colour follows the toggle
 * and hover state. The outline is rebuilt on resize and reused by each paint, so it must follow
 * any change of the button's size. With an icon, the text start is worked out first and the icon
 * is placed back from it; without one, the text is simply centred.
 */
#include "ui/kit/button_styles/ZARBS_EngineTabs.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr float outlineCornerSize = 8.0f;

constexpr juce::uint32 bodyTop = 0xff4e5765, bodyBottom = 0xff353d47;
constexpr juce::uint32 rimTop = 0xff6f788a, rimBottom = 0xff434c5a;
constexpr juce::uint32 idleRim = 0xff434c5a;
constexpr juce::uint32 brightText = 0xffe4e4eb, idleText = 0xffa6aec0;
} // namespace

ZARBS_EngineTabs::ZARBS_EngineTabs (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::uiFont12();
}

void ZARBS_EngineTabs::buttonResized()
{
    // Without the clear, the outline for the new size would be added to the old one.
    outlinePath.clear();
    outlinePath.addRoundedRectangle (ZARButtonStyleDrawing::insetBox (button->getWidth(), button->getHeight()), outlineCornerSize);
}

float ZARBS_EngineTabs::textStartX (int w, float textW)
{
    // For w = 120 and textW = 30 the text starts at 60 - 10 = 50, and paint centres the icon at 50
    // - 15 = 35. The cap at w keeps the width left for the text, w - x, from going negative.
    return juce::jmin ((float) w, (float) w / 2.0f - textW / 3.0f);
}

void ZARBS_EngineTabs::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace ZARButtonStyleDrawing;

    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();
    // Both points share one x, so the gradients run straight down the full height.
    const juce::Point<float> top ((float) w / 2.0f, 0.0f), bottom ((float) w / 2.0f, (float) h);

    auto textColour = brightText;
    if (on)
    {
        fillPath (g, outlinePath, opaqueGradient (bodyTop, top, bodyBottom, bottom));
        strokePath (g, outlinePath, opaqueGradient (rimTop, top, rimBottom, bottom));
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        // Hover while off borrows the selected rim and bright text but leaves the body unfilled.
        strokePath (g, outlinePath, opaqueGradient (rimTop, top, rimBottom, bottom));
    }
    else
    {
        strokePath (g, outlinePath, juce::Colour (idleRim));
        textColour = idleText;
    }

    g.setColour (juce::Colour (textColour));
    firstIcon.setColour (textColour);
    g.setFont (font);

    const auto text = button->getButtonText();
    if (holdsSvgData (firstIcon))
    {
        const auto x = textStartX (w, glyphWidth (text, font));
        drawIconCentredOn (g, firstIcon, x - iconOffsetX, (float) h / 2.0f);
        g.drawText (text, juce::Rectangle<float> (x, 0.0f, (float) w - x, (float) h), juce::Justification::centredLeft, true);
    }
    else
    {
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    }
}
