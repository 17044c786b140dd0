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
