/*
 * Paints an icon button whose box and icon respond to different inputs. Hover picks the outline
 * colour and the toggle state picks the icon colour, so both show at once.
 */
#include "ui/kit/button_styles/ZARBSBrindle_CurveCursorModeButton.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr int shadowType = 19;
constexpr float cursorBoxCornerSize = 5.0f;
constexpr juce::uint32 cursorBoxFill = 0xff282c33;
constexpr juce::uint32 iconOn = 0xff8d7aff, iconOff = 0xffe4e4eb;
} // namespace

ZARBSBrindle_CurveCursorModeButton::ZARBSBrindle_CurveCursorModeButton (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    // The on colours are passed back unchanged, since paint reads only the two off colours.
    setStateColours (0xff353d47, 0xff8d7aff, onColour, onOverColour);
    showShadow (shadowType);
}

void ZARBSBrindle_CurveCursorModeButton::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();

    juce::Path box;
    // One path serves fill and outline, so their edges match; the outline goes on second to stay
    // visible.
    box.addRoundedRectangle (ZARButtonStyleDrawing::insetBox (w, h), cursorBoxCornerSize);
    ZARButtonStyleDrawing::fillPath (g, box, juce::Colour (cursorBoxFill));
    ZARButtonStyleDrawing::strokePath (g, box, juce::Colour (shouldDrawButtonAsHighlighted ? offOverColour : offColour));

    firstIcon.setColour (button->getToggleState() ? iconOn : iconOff);
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) w / 2.0f, (float) h / 2.0f);
}
