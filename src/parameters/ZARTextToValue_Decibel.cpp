/*
 * Turns decibel values into text with one decimal and typed text back into a value limited to the
 * range.
 */
#include "parameters/ZARTextToValue_Decibel.h"

#include "constants/ZARGlyphs.h"

#include <cmath>

ZARTextToValue_Decibel::ZARTextToValue_Decibel (juce::NormalisableRange<double> mappingRange)
    : ZARTextToValueBase (std::move (mappingRange))
{
    // Only ranges that reach well down into silence get a floor that reads as silence.
    if (getStart() <= -24.0f)
        floorDb = std::trunc (getStart());
}

juce::String ZARTextToValue_Decibel::operator() (float value, bool withUnit) const
{
    const juce::String unit { withUnit ? " dB" : "" };

    // With the floor at -60, -60 itself shows as minus infinity and -59.9 still as digits.
    if (value <= floorDb)
        return "-" + ZARGlyphs::infinity + unit;

    auto text = formatFixed (value, 1);

    // formatFixed keeps the minus of a value such as -0.04, so it is taken off here.
    if (text == "-0.0")
        text = "0.0";

    return text + unit;
}

float ZARTextToValue_Decibel::operator() (const juce::String& text) const
{
    return clampToRange (readNumber (text));
}
