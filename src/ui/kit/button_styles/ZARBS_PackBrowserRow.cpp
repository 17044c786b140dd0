/*
 * Paints a list card whose fill stays the same while stroke and text colour follow toggle state
 * and hover. The shadow gets its shape on resize from the full bounds, whereas the visible card is
 * rebuilt at each paint because its inset depends on the toggle state. The name passes through
 * displayName on its way to the screen, so the button text itself is left as it is.
 */
#include "ui/kit/button_styles/ZARBS_PackBrowserRow.h"

#include "constants/ZARFonts.h"
#include "core/ZARCapitalizeWords.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
// The maker's packs are named "TW - <name>"; title case would turn the prefix into "Tw - ".
const juce::String capitalisedPrefix = "Tw - ";
const juce::String packPrefix = "TW - ";
} // namespace

ZARBS_PackBrowserRow::ZARBS_PackBrowserRow (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xff6f788a, 0xffc9c9d2, 0xff665cea, 0xff8d7aff);
    font = ZARFonts::uiFont12();
    showShadow (19);
}

juce::String ZARBS_PackBrowserRow::displayName (const juce::String& packName)
{
    // The replacement must follow the capitalising, which is what produces the spelling it looks
    // for. It acts on every match in the name, not only at the start.
    return capitalizeWords (packName, true, false).replace (capitalisedPrefix, packPrefix);
}

void ZARBS_PackBrowserRow::buttonResized()
{
    juce::Path card;
    card.addRoundedRectangle (0.0f, 0.0f, (float) button->getWidth(), (float) button->getHeight(), 12.0f);
    shadow->setShadowShape (card);
}

void ZARBS_PackBrowserRow::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();

    // The on stroke is twice as thick; the inset keeps it inside the button.
    const auto thickness = on ? 2.0f : 1.0f;
    const auto inset = thickness / 2.0f;
    juce::Path card;
    // The radius shrinks with the inset so that the stroke's outer edge keeps a radius of 12 and
    // meets the shadow's shape. When on, inset 1 gives radius 11 and the stroke reaches out by 1
    // again.
    card.addRoundedRectangle (inset, inset, juce::jmax ((float) w - thickness, 0.0f), juce::jmax ((float) h - thickness, 0.0f), 12.0f - inset);

    g.setColour (juce::Colour (0xff1c1f24));
    g.fillPath (card);
    g.setColour (juce::Colour (on ? 0xffe4e4eb : (shouldDrawButtonAsHighlighted ? 0xff8d7aff : 0xff434c5a)));
    g.strokePath (card, juce::PathStrokeType (thickness));

    g.setFont (ZARFonts::uiFont14());
    g.setColour (juce::Colour (on || shouldDrawButtonAsHighlighted ? 0xffe4e4eb : 0xffa6aec0));
    // The box spans 13 to 29 in height, so its middle, 21, matches the icon's centre below.
    g.drawText (displayName (button->getButtonText()), 50, 13, 150, 16, juce::Justification::centredLeft, true);

    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, 26.0f, 21.0f);
}
