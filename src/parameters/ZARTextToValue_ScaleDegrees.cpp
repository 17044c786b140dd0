#include "parameters/ZARTextToValue_ScaleDegrees.h"

#include <cmath>

namespace
{
// Interval names by scale steps above the root; every seventh step is an octave.
const juce::StringArray degreeNames {
    "Root",
    "2nd",
    "3rd",
    "4th",
    "5th",
    "6th",
    "7th",
    "Oct",
    "9th",
    "10th",
    "11th",
    "12th",
    "13th",
    "14th",
    "2 Oct",
    "16th",
    "17th",
    "18th",
    "19th",
    "20th",
    "21st",
    "3 Oct",
    "23rd",
    "24th",
    "25th",
    "26th",
    "27th",
    "28th",
    "4 Oct",
};
} // namespace

juce::String ZARTextToValue_ScaleDegrees::operator() (float value, bool) const
{
    const auto steps = toInt (std::floor (value + 0.5f));

    if (steps == 0)
        return degreeNames[0];

    juce::String prefix;

    if (getStart() < 0.0f)
        prefix = steps > 0 ? "+" : "-";

    const auto magnitude = std::abs (steps);
    return prefix + (magnitude < degreeNames.size() ? degreeNames[magnitude] : juce::String (magnitude));
}

float ZARTextToValue_ScaleDegrees::operator() (const juce::String& text) const
{
    const auto number = readNumber (text);

    // Octave names count octaves, not interval numbers: "Oct" is 7 steps and "-2 Oct" is -14, so the
    // shown text types back to the same step.
    if (text.containsIgnoreCase ("oct"))
    {
        const auto octaves = number == 0.0f ? 1.0f : std::abs (number);
        const bool down = number < 0.0f || text.trimStart().startsWithChar ('-');
        return clampToRange ((down ? -7.0f : 7.0f) * octaves);
    }

    // Typed intervals count from 1 ("3rd" is two steps), so move them one step toward the root.
    if (number >= 1.0f)
        return clampToRange (number - 1.0f);

    if (number <= -1.0f)
        return clampToRange (number + 1.0f);

    return clampToRange (number);
}
