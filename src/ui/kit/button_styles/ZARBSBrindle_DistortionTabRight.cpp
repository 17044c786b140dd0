/*
 * Hands the shared swept-tab drawing the button's current size, a fill picked by the toggle state
 * and an icon colour picked by hover. The two choices are independent, so nothing is kept between
 * paints.
 */
#include "ui/kit/button_styles/ZARBSBrindle_DistortionTabRight.h"

#include "ui/kit/button_styles/ZARSweptTabDrawing.h"

namespace
{
constexpr juce::uint32 onFill = 0xff8d7aff, offFill = 0xff1c1f24;
// The hovered tone is the darker one, so pointing at the tab dims its icon in both toggle states.
constexpr juce::uint32 hoveredIcon = 0xffa6aec0, idleIcon = 0xffe4e4eb;
} // namespace

ZARBSBrindle_DistortionTabRight::ZARBSBrindle_DistortionTabRight (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
}

void ZARBSBrindle_DistortionTabRight::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    ZARSweptTabDrawing::paint (g, ZARSweptTabDrawing::Side::right, button->getWidth(), button->getHeight(),
                               button->getToggleState() ? onFill : offFill, firstIcon,
                               shouldDrawButtonAsHighlighted ? hoveredIcon : idleIcon);
}
