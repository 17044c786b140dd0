/*
 * Picks the unit and the number of digits from the size of the value, and reads typed text as
 * hertz unless it contains a k.
 */
#include "parameters/ZARTextToValue_Hz.h"

#include <cmath>
#include <limits>

juce::String ZARTextToValue_Hz::operator() (float value, bool withUnit) const
{
    // Denormals and minus zero would otherwise show as "-0.00 Hz".
    if (std::abs (value) <= std::numeric_limits<float>::min())
        value = 0.0f;

    const auto magnitude = std::abs (value);
    juce::String number, unit { " Hz" };

    // The size is compared before rounding: 5.5 gives "5.50", 55 gives "55.0" and 550 gives "550".
    if (magnitude < 10.0f)
        number = formatFixed (value, 2);
    else if (magnitude < 100.0f)
        number = formatFixed (value, 1);
    else if (magnitude < 1000.0f)
        number = formatPlain (roundHalfAway (value));
    else
    {
        // 1500 gives "1.50" and 15000 gives "15.0", both in kHz.
        number = formatFixed (value / 1000.0f, magnitude < 10000.0f ? 2 : 1);
        unit = " kHz";
    }

    return withUnit ? number + unit : number;
}

float ZARTextToValue_Hz::operator() (const juce::String& text) const
{
    // "1.5k" becomes 1500 first, so the limit applies in hertz.
    if (text.containsIgnoreCase ("k"))
        return clampToRange (readNumber (text.removeCharacters ("kK")) * 1000.0f);

    return clampToRange (readNumber (text));
}
