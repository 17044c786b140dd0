/*
 * Shows turns as whole degrees, so 0.25 reads as 90, and divides typed degrees by 360 before
 * limiting them to the range.
 */
#include "parameters/ZARTextToValue_Degrees.h"

#include "constants/ZARGlyphs.h"

juce::String ZARTextToValue_Degrees::operator() (float value, bool withUnit) const
{
    return formatPlain (roundHalfAway (value * 360.0f)) + (withUnit ? ZARGlyphs::degree : juce::String());
}

float ZARTextToValue_Degrees::operator() (const juce::String& text) const
{
    return clampToRange (readNumber (text) / 360.0f);
}
