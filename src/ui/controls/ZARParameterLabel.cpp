#include "ui/controls/ZARParameterLabel.h"

ZARParameterLabel::ZARParameterLabel (ZARProcessorInterface* processorInterface)
    : ZARLabel (processorInterface)
    , ZARParameterControlBase (processorInterface)
{
}

void ZARParameterLabel::updateText (int mode, int, float)
{
    displayMode = mode;
    juce::String text;
    if (mode == 0)
        text = customText.isNotEmpty() ? customText : (parameter != nullptr ? parameter->getInfo().name : juce::String());
    else if (parameter != nullptr)
        text = parameter->getText (parameter->getValue(), 1);

    setText (text, juce::dontSendNotification);
}

void ZARParameterLabel::handleParameterValueChanged (float, float)
{
    // The value text follows the value; the name needs no refresh.
    if (displayMode != 0)
        updateText (displayMode);
}
