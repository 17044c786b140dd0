/*
 * Paints just the base class's dividers and arrow, using only the bounds' size.
 */
#include "ui/kit/dropdown_styles/ZARDD_FlatText.h"

void ZARDD_FlatText::paint (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Path, bool, juce::String, ZARProcessorInterface*)
{
    paintDividersAndArrow (g, bounds.getWidth(), bounds.getHeight());
}
