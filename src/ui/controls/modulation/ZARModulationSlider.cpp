#include "ui/controls/modulation/ZARModulationSlider.h"

ZARModulationSlider::ZARModulationSlider (ZARProcessorInterface* processorInterface, ZARKnobContainer* sliderOwner)
    : ZARValueTreeControlBase (processorInterface)
    , owner (sliderOwner)
{
    // The container leaves right clicks on a child of this name to the child.
    setName ("ModSlider");
    setComponentID ("ModSlider");
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Finer near zero, where most amounts sit.
    setNormalisableRange (juce::NormalisableRange<double> (-2.0, 2.0, 0.0, 0.5, true));
    setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    setVisible (false);
}

void ZARModulationSlider::handlePropertyChanged (const juce::Identifier&)
{
    setValue ((double) getPropertyValue(), juce::dontSendNotification);
}

void ZARModulationSlider::valueChanged()
{
    if (! getBoundProperty().isNull())
        setPropertyValue (getValue());
}
