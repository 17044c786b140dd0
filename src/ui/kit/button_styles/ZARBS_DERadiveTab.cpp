/*
 * Picks a box colour and a text colour from the toggle, pressed and hover flags, then paints the
 * box and the text over it. Nothing is remembered between paints, so the look follows the flags
 * passed in and the button's current toggle state.
 */
#include "ui/kit/button_styles/ZARBS_DERadiveTab.h"

#include "ui/kit/button_styles/ZARDERadiveDrawing.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr juce::uint32 activeHoveredBox = 0xff646464, activeBox = 0xff272727;
// The alpha of 0x00 makes the idle box invisible, so paint can draw it without a separate case.
constexpr juce::uint32 inactiveHoveredBox = 0x4c272727, inactiveBox = 0x00272727;
constexpr juce::uint32 activeInk = 0xffd9d9d9, inactiveInk = 0x4cd9d9d9;
} // namespace

ZARBS_DERadiveTab::ZARBS_DERadiveTab (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    font = ZARFonts::monoFont12();
    cornerSize = 5.0f;
}

void ZARBS_DERadiveTab::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    // A press on an inactive tab already gives it the active colours, before the toggle state
    // changes.
    const auto active = button->getToggleState() || shouldDrawButtonAsDown;
    const auto boxColour = active ? (shouldDrawButtonAsHighlighted ? activeHoveredBox : activeBox)
                                  : (shouldDrawButtonAsHighlighted ? inactiveHoveredBox : inactiveBox);

    const auto box = ZARButtonStyleDrawing::insetBox (w, h);
    const auto k = ZARDERadiveDrawing::cornerFor (cornerSize, w, h);
    g.setColour (juce::Colour (boxColour));
    g.fillRoundedRectangle (box, k);
    // Uses the fill's colour again, so the edge has no contrast of its own and vanishes with the
    // box.
    g.drawRoundedRectangle (box, k, 1.0f);

    g.setFont (font);
    g.setColour (juce::Colour (active ? activeInk : inactiveInk));
    ZARDERadiveDrawing::drawInsetText (g, *button);
}
