/*
 * Converts between a value and its position in the range; typed text is limited as a percentage,
 * not as a value.
 */
#include "parameters/ZARTextToValue_PercentScaled.h"

#include <cmath>

juce::String ZARTextToValue_PercentScaled::operator() (float value, bool withUnit) const
{
    // In a range of -1..1, the value 0 gives 50.
    const auto percent = (value - getStart()) * 100.0f / (getEnd() - getStart());
    return formatPlain (roundHalfAway (percent)) + (withUnit ? "%" : "");
}

float ZARTextToValue_PercentScaled::operator() (const juce::String& text) const
{
    auto percent = readNumber (text);

    // jlimit would let NaN through, since comparisons with it are false.
    if (std::isnan (percent))
        percent = 0.0f;

    percent = juce::jlimit (0.0f, 100.0f, percent);
    return (getEnd() - getStart()) * percent / 100.0f + getStart();
}
