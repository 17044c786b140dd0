/*
 * Formats a step-1 range as whole numbers and others with two decimals, and limits typed numbers
 * to the range.
 */
#include "parameters/ZARTextToValue_GenericSigned.h"

juce::String ZARTextToValue_GenericSigned::operator() (float value, bool) const
{
    const auto text = (float) range.interval == 1.0f ? formatPlain (roundHalfAway (value))
                                                     : formatFixed (value, 2);
    // Negative values already carry their minus from the formatter; zero gets no sign.
    return value > 0.0f ? "+" + text : text;
}

float ZARTextToValue_GenericSigned::operator() (const juce::String& text) const
{
    return clampToRange (readNumber (text));
}
