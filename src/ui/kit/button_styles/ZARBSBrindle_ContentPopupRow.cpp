/*
 * Paints one list row from the button's size, toggle state and hover flag. The constructor sets
 * the state colours and font; paint then lays down background, hover outline, icon and text in
 * that order, so later parts stay on top.
 */
#include "ui/kit/button_styles/ZARBSBrindle_ContentPopupRow.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr juce::uint32 offText = 0xffa6aec0, onText = 0xffe4e4eb;
constexpr float iconCentreX = 12.5f;
// Text box (x, 0, w - right, h) with and without a leading icon.
constexpr int textXWithIcon = 25, textRightWithIcon = 45;
// The right value is subtracted from the width, not a margin: in a row 200 wide, plain text spans
// 7 to 181, and text beside an icon spans 25 to 180.
constexpr int textXPlain = 7, textRightPlain = 26;
} // namespace

ZARBSBrindle_ContentPopupRow::ZARBSBrindle_ContentPopupRow (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0x00353d47, 0xff282c33, 0xff353d47, 0xff353d47);
    font = ZARFonts::uiFont10();
    attachShadowSwitchedOff();
}

void ZARBSBrindle_ContentPopupRow::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();

    g.setFont (font);
    g.fillAll (juce::Colour (ZARButtonStyleDrawing::stateColour (*this, on, shouldDrawButtonAsHighlighted)));
    // The outline marks hover only on rows that are off.
    if (shouldDrawButtonAsHighlighted && ! on)
    {
        g.setColour (juce::Colour (onColour));
        g.drawRect (0, 0, w, h, 1);
    }

    const auto textColour = on ? onText : offText;
    g.setColour (juce::Colour (textColour));
    // Set before the icon is drawn so that it matches the text in the same paint.
    firstIcon.setColour (textColour);

    const auto text = button->getButtonText();
    if (ZARButtonStyleDrawing::holdsSvgData (firstIcon))
    {
        ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, iconCentreX, (float) h / 2.0f);
        g.drawText (text, textXWithIcon, 0, w - textRightWithIcon, h, juce::Justification::centredLeft, true);
    }
    else
    {
        g.drawText (text, textXPlain, 0, w - textRightPlain, h, juce::Justification::centredLeft, true);
    }
}
