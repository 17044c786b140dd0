#include "ui/controls/ZARParameterLabel.h"

#include "core/ZARProcessorInterface.h"
#include "state/ZARModulationManager.h"

ZARParameterLabel::ZARParameterLabel (ZARProcessorInterface* processorInterface)
    : ZARLabel (processorInterface)
    , ZARParameterControlBase (processorInterface)
{
}

void ZARParameterLabel::updateText (int mode, int modulatorSlot, float multiplier)
{
    displayMode = mode;
    displaySlot = modulatorSlot;
    displayMultiplier = multiplier;
    juce::String text;
    if (mode == 0)
    {
        text = customText.isNotEmpty() ? customText : (parameter != nullptr ? parameter->getInfo().name : juce::String());
    }
    else if (parameter != nullptr)
    {
        auto value = parameter->getValue();
        auto* manager = ZARParameterControlBase::processor != nullptr ? ZARParameterControlBase::processor->getModulationManager() : nullptr;
        if ((mode == 2 || mode == 3) && manager != nullptr && modulatorSlot >= 0)
        {
            const auto amount = manager->getModulationAmount (parameterIndex, modulatorSlot);
            value = juce::jlimit (0.0f, 1.0f, value + amount * (mode == 3 ? multiplier : 1.0f));
        }
        text = parameter->getText (value, 1);
    }

    setText (text, juce::dontSendNotification);
}

void ZARParameterLabel::handleParameterValueChanged (float, float)
{
    // The value text follows the value; the name needs no refresh.
    if (displayMode != 0)
        updateText (displayMode, displaySlot, displayMultiplier);
}
