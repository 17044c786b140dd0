#include "ui/controls/ZARKnobContainer.h"

ZARKnobContainer::ZARKnobContainer (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , knob (processorInterface, this)
{
    addAndMakeVisible (knob);
    knob.toBack();
}

ZARKnobContainer::~ZARKnobContainer() = default;
