/*
 * Holds what the styles share: the link to the button, a shadow object and the state palette. The
 * shadow is created in the constructor, so a derived constructor can already call either attach
 * function.
 */
#include "ui/kit/button_styles/ZARButtonStyleBase.h"

ZARButtonStyleBase::ZARButtonStyleBase (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : button (&owner)
    , shadow (std::make_unique<ZARComponentShadow> (processorInterface))
{
}

ZARButtonStyleBase::~ZARButtonStyleBase() = default;

void ZARButtonStyleBase::showShadow (int shadowType)
{
    shadow->setTargetComponent (button);
    shadow->setShadowEnabled (true, true);
    shadow->setShadowType (shadowType);
}

void ZARButtonStyleBase::attachShadowSwitchedOff()
{
    shadow->setTargetComponent (button);
    shadow->setShadowEnabled (false, true);
}

// Only stores the values; they appear when the button next paints.
void ZARButtonStyleBase::setStateColours (juce::uint32 off, juce::uint32 offOver, juce::uint32 on, juce::uint32 onOver)
{
    offColour = off;
    offOverColour = offOver;
    onColour = on;
    onOverColour = onOver;
}
