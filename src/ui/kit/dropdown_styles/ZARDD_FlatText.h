#pragma once

#include "ui/kit/dropdown_styles/ZARDropdownStyleBase.h"

// No background of its own: only the dividers and the down arrow, when switched on, beside the text.
class ZARDD_FlatText : public ZARDropdownStyleBase
{
public:
    void paint (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Path shape, bool isMouseOverOrDragging,
                juce::String text, ZARProcessorInterface* processorInterface) override;
};
