/*
 * Shows On/Off, two decimals or a whole number depending on the range, and reads typed numbers or
 * switch words back.
 */
#include "parameters/ZARTextToValue_Generic.h"

ZARTextToValue_Generic::ZARTextToValue_Generic (juce::NormalisableRange<double> mappingRange)
    : ZARTextToValueBase (std::move (mappingRange))
{
    isOnOff = getStart() == 0.0f && getEnd() == 1.0f && (float) range.interval == 1.0f;
}

juce::String ZARTextToValue_Generic::operator() (float value, bool) const
{
    // 0.5 rounds away from zero to 1 and shows On; 0.49 shows Off.
    if (isOnOff)
        return roundHalfAway (value) > 0.0f ? "On" : "Off";

    if ((float) range.interval != 1.0f)
        return formatFixed (value, 2);

    return juce::String (toInt (roundHalfAway (value)));
}

float ZARTextToValue_Generic::operator() (const juce::String& text) const
{
    auto value = readNumber (text);

    if (isOnOff)
    {
        // Text with neither word keeps the number read above, so "1" also switches on.
        if (text.containsIgnoreCase ("on"))
            value = 1.0f;
        else if (text.containsIgnoreCase ("off"))
            value = 0.0f;
    }

    return clampToRange (value);
}
