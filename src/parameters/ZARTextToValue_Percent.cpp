/*
 * Shows a fraction as a whole percentage, 0.5 as 50, and divides typed percentages by 100 before
 * limiting them.
 */
#include "parameters/ZARTextToValue_Percent.h"

juce::String ZARTextToValue_Percent::operator() (float value, bool withUnit) const
{
    return formatPlain (roundHalfAway (value * 100.0f)) + (withUnit ? "%" : "");
}

float ZARTextToValue_Percent::operator() (const juce::String& text) const
{
    return clampToRange (readNumber (text) / 100.0f);
}
