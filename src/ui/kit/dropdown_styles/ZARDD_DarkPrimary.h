#pragma once

#include "ui/kit/dropdown_styles/ZARDropdownStyleBase.h"

// The dropdown's default look: a dark gradient pill with a lighter rim, dividers and a down arrow.
class ZARDD_DarkPrimary : public ZARDropdownStyleBase
{
public:
    void paint (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Path shape, bool isMouseOverOrDragging,
                juce::String text, ZARProcessorInterface* processorInterface) override;
};
