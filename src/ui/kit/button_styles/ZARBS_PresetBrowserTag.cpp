/*
 * Paints a chip in two steps, background then centred text, after turning toggle, hover and press
 * into two flags: which state to show and whether to use its active shade. Everything is worked
 * out at paint time, with no cached geometry.
 */
#include "ui/kit/button_styles/ZARBS_PresetBrowserTag.h"

#include "constants/ZARFonts.h"

ZARBS_PresetBrowserTag::ZARBS_PresetBrowserTag (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    // Only the background comes from this palette; the text colours are fixed in paint, so a
    // replaced palette must stay readable with them.
    setStateColours (0xffc9c9d2, 0xff6f788a, 0xff665cea, 0xff8d7aff);
    font = ZARFonts::uiFont10();
}

void ZARBS_PresetBrowserTag::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    // A press previews what the click will make of the tag.
    const auto shownOn = button->getToggleState() != shouldDrawButtonAsDown;
    const auto active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;

    // Pressing an off tag makes shownOn true and active true, which selects onOverColour; pressing
    // an on tag selects offOverColour.
    const auto background = shownOn ? (active ? onOverColour : onColour) : (active ? offOverColour : offColour);
    const auto textColour = shownOn ? 0xffe4e4eb : (active ? 0xffc9c9d2 : 0xff434c5a);

    g.setColour (juce::Colour (background));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), (float) h / 2.0f - 0.5f);

    g.setFont (font);
    g.setColour (juce::Colour (textColour));
    g.drawText (button->getButtonText(), 0, 0, w, h, juce::Justification::centred, true);
}
