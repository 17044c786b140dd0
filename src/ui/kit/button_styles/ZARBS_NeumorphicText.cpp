#include "ui/kit/button_styles/ZARBS_NeumorphicText.h"

#include "constants/ZARFonts.h"

namespace
{
struct Gradient
{
    juce::uint32 from;
    juce::uint32 to;
    bool diagonal; // else vertical
};

// One row of the state table: a fill and an outline, each a gradient or a solid colour.
struct Look
{
    Gradient fill;
    Gradient outline;
};

constexpr juce::uint32 textColour = 0xfff2f2f5;

juce::ColourGradient makeGradient (const Gradient& gradient, int w, int h)
{
    // Diagonal keeps clear of the rim so both ends of the ramp show; vertical spans the whole height.
    if (gradient.diagonal)
        return { juce::Colour (gradient.from), 2.0f, 2.0f, juce::Colour (gradient.to), (float) (w - 4), (float) (h - 4), false };
    return { juce::Colour (gradient.from), (float) (w / 2), 0.0f, juce::Colour (gradient.to), (float) (w / 2), (float) h, false };
}

Look lookFor (bool on, bool highlighted, bool down)
{
    constexpr Gradient onFill { 0xff665cea, 0xff8d7aff, true };
    constexpr Gradient offFill { 0xff434c5a, 0xff353d47, false };

    if (down)
        return { { 0xff8d7aff, 0xff665cea, true }, { 0xffa68bfa, 0xffa68bfa, false } };
    if (highlighted && ! on)
        return { offFill, { 0xff8d7aff, 0xff8d7aff, false } };
    if (highlighted)
        return { onFill, { 0xfff2f2f5, 0xfff2f2f5, false } };
    if (on)
        return { onFill, { 0xff8d7aff, 0xff541daa, true } };
    return { offFill, { 0xff6f788a, 0xff434c5a, false } };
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
    const auto w1 = (float) juce::jmax (button->getWidth() - 1, 0);
    const auto h1 = (float) juce::jmax (button->getHeight() - 1, 0);

    outlinePath.clear();
    outlinePath.addRoundedRectangle (0.5f, 0.5f, w1, h1, h1 / 2.0f);
    shadow->setShadowShape (outlinePath);
}

void ZARBS_NeumorphicText::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto look = lookFor (button->getToggleState(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    if (! g.isClipEmpty() && ! outlinePath.isEmpty())
    {
        g.setGradientFill (makeGradient (look.fill, w, h));
        g.fillPath (outlinePath);
        g.setGradientFill (makeGradient (look.outline, w, h));
        g.strokePath (outlinePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (juce::Colour (textColour));
    g.setFont (font);
    g.drawText (button->getButtonText(), 0, 0, w, h, juce::Justification::centred, true);
}
