/*
 * Builds the effect panels' knobs and switches from shared recipes. Each maker returns a control
 * owned by the caller, who still has to add it to a parent and place it. Where a recipe picks a
 * style, it does so before anything else, because icon, colours and shadow are written into the
 * object that getStyle returns.
 */
#include "ui/editor/ZAREffectPanelControls.h"

#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARKnobContainer.h"

namespace
{
constexpr int neumorphicSvgStyle = 13;
constexpr int flatSvgStyle = 5;

void setIcon (ZARButton& button, ZARBinaryAsset icon)
{
    button.getStyle().firstIcon = ZARSVGIcon (icon.data, icon.size);
    // The icon goes into a field of the style and not through a call on the button, so the repaint
    // is asked for here.
    button.repaint();
}

void setShadowType (ZARButton& button, int shadowType)
{
    // Zero is a real shadow type, so only negative values mean that none was given.
    if (shadowType >= 0)
        button.getStyle().shadow->setShadowType (shadowType);
}
} // namespace

namespace ZAREffectPanelControls
{
std::unique_ptr<ZARKnobContainer> makeKnob (ZARProcessorInterface* processorInterface, int knobType, const juce::String& tooltip)
{
    auto knob = std::make_unique<ZARKnobContainer> (processorInterface);
    knob->setKnobType (knobType);
    knob->getKnob().setTooltip (tooltip);
    return knob;
}

std::unique_ptr<ZARButton> makeBypassSwitch (ZARProcessorInterface* processorInterface, const juce::String& tooltip)
{
    auto button = std::make_unique<ZARButton> (processorInterface);
    button->setStyle (flatSvgStyle);
    setIcon (*button, ZARBinaryAssets::scaleMode());
    auto& style = button->getStyle();
    // Off is purple and on is grey, so the switch looks lit while the bypass is not engaged.
    style.offColour = 0xff8d7aff;
    style.offOverColour = 0xffa68bfa;
    style.onColour = 0xff6f788a;
    // The palette's next lighter grey.
    style.onOverColour = 0xffa6aec0;
    button->iconRotationOn = juce::MathConstants<float>::halfPi;
    button->setTooltip (tooltip);
    return button;
}

std::unique_ptr<ZARButton> makeTextSwitch (ZARProcessorInterface* processorInterface, const juce::String& text, const juce::String& tooltip, int shadowType)
{
    auto button = std::make_unique<ZARButton> (processorInterface);
    button->setButtonText (text);
    setShadowType (*button, shadowType);
    button->setTooltip (tooltip);
    return button;
}

std::unique_ptr<ZARButton> makeIconSwitch (ZARProcessorInterface* processorInterface, ZARBinaryAsset icon, const juce::String& tooltip, int shadowType)
{
    auto button = std::make_unique<ZARButton> (processorInterface);
    button->setStyle (neumorphicSvgStyle);
    setIcon (*button, icon);
    setShadowType (*button, shadowType);
    button->setTooltip (tooltip);
    return button;
}

void placeAt (juce::Component& control, int x, int y)
{
    // A control that has no size yet stays 0 by 0, so its size must be set before this call.
    control.setBounds (x, y, control.getWidth(), control.getHeight());
}
} // namespace ZAREffectPanelControls
