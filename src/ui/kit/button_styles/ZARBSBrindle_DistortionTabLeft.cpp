/*
 * Picks a fill colour for the left-hand tab and leaves the shape and icon to ZARSweptTabDrawing.
 */
#include "ui/kit/button_styles/ZARBSBrindle_DistortionTabLeft.h"

#include "ui/kit/button_styles/ZARSweptTabDrawing.h"

namespace
{
constexpr juce::uint32 tabFill = 0xff8d7aff, hoveredOffFill = 0xff6f788a;
constexpr juce::uint32 tabIconColour = 0xfff2f2f5;
} // namespace

ZARBSBrindle_DistortionTabLeft::ZARBSBrindle_DistortionTabLeft (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
}

void ZARBSBrindle_DistortionTabLeft::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // Hover changes the fill only while the tab is off; an unhovered tab gets tabFill in either
    // toggle state.
    const auto fill = shouldDrawButtonAsHighlighted && ! button->getToggleState() ? hoveredOffFill : tabFill;
    ZARSweptTabDrawing::paint (g, ZARSweptTabDrawing::Side::left, button->getWidth(), button->getHeight(), fill, firstIcon, tabIconColour);
}
