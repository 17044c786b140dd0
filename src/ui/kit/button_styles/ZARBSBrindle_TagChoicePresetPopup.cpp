/*
 * Fills the capsule, then draws caption and chevron in one shared colour looked up from the four
 * state colours. All geometry is constant and never consults the button's own size.
 */
#include "ui/kit/button_styles/ZARBSBrindle_TagChoicePresetPopup.h"

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"

namespace
{
// Half the capsule's height of 30, which makes both ends full semicircles.
constexpr float capsuleCornerSize = 15.0f;
constexpr juce::uint32 capsuleFill = 0xff1c1f24;
// Ends at x 102, exactly where the chevron begins, so a long caption is shortened with an ellipsis
// before it reaches the mark.
const juce::Rectangle<int> tagCaptionArea { 11, 8, 91, 14 };
const juce::Rectangle<float> chevronArea { 102.0f, 12.0f, 12.0f, 7.0f };
} // namespace

ZARBSBrindle_TagChoicePresetPopup::ZARBSBrindle_TagChoicePresetPopup (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
    , chevronIcon (ZARBinaryAssets::chevronDown().data, ZARBinaryAssets::chevronDown().size)
{
    setStateColours (0xffa6aec0, 0xffe4e4eb, 0xffe4e4eb, 0xffa6aec0);
    font = ZARFonts::uiFont10();
    attachShadowSwitchedOff();
}

void ZARBSBrindle_TagChoicePresetPopup::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    g.setColour (juce::Colour (capsuleFill));
    g.fillRoundedRectangle (getFixedBounds().toFloat(), capsuleCornerSize);

    // The state palette in order: off, off highlighted, on, on highlighted.
    const juce::uint32 palette[] { offColour, offOverColour, onColour, onOverColour };
    // The toggle state picks the pair and hover or press the entry within it: an on button being
    // pressed gives 2 + 1 = 3, the last colour.
    const auto index = (button->getToggleState() ? 2 : 0) + (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown ? 1 : 0);
    const auto colour = palette[index];

    g.setFont (font);
    g.setColour (juce::Colour (colour));
    g.drawText (button->getButtonText(), tagCaptionArea, juce::Justification::centredLeft, true);

    chevronIcon.setColour (colour);
    chevronIcon.drawFitted (g, chevronArea);
}
