/*
 * Shared helpers for converting between typed text and parameter values. Parsing reads a number or
 * looks up a division name, clamping brings the result into the mapping's range, and the
 * formatters turn values back into text.
 */
#include "parameters/ZARTextToValueBase.h"

#include <charconv>
#include <cmath>

ZARTextToValueBase::ZARTextToValueBase (juce::NormalisableRange<double> mappingRange)
    : range (std::move (mappingRange))
{
}

float ZARTextToValueBase::clampToRange (float value) const noexcept
{
    // NaN fails every comparison and would pass through both limits below. As 0 it is clamped like
    // any number: a range starting at 20 gives 20.
    if (std::isnan (value))
        value = 0.0f;

    if (value < getStart())
        return getStart();

    return std::min (value, getEnd());
}

float ZARTextToValueBase::readNumber (const juce::String& text)
{
    // Reads the leading number and ignores what follows, so "12.5 Hz" gives 12.5; text without a
    // number gives 0.
    return (float) text.getDoubleValue();
}

float ZARTextToValueBase::roundHalfAway (float value) noexcept
{
    return std::round (value);
}

int ZARTextToValueBase::findDivisionName (const juce::StringArray& names, const juce::String& text)
{
    // Both sides are folded, so case and spaces do not matter: "1 / 4" finds "1/4". The first
    // match wins.
    const auto fold = [] (const juce::String& s)
    { return s.toLowerCase().removeCharacters (" "); };
    const auto typed = fold (text);

    for (int i = 0; i < names.size(); ++i)
        if (fold (names[i]) == typed)
            return i;

    return -1;
}

juce::String ZARTextToValueBase::divisionText (const juce::String& name, bool withUnit)
{
    // The search for "Bar" is case-sensitive, and a name without it is returned whole.
    return withUnit ? name : name.upToFirstOccurrenceOf ("Bar", false, false);
}

int ZARTextToValueBase::toInt (float wholeValue) noexcept
{
    if (std::isnan (wholeValue))
        return 0;

    // Converting a float beyond int's range is undefined behaviour, so the value is limited first;
    // NaN has to be caught before this, as limiting would not remove it.
    return (int) juce::jlimit (-1.0e9f, 1.0e9f, wholeValue);
}

juce::String ZARTextToValueBase::formatFixed (float value, int decimals)
{
    // to_chars rather than printf: a host's locale must not turn the point into a comma.
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the length must be passed along.
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::String ZARTextToValueBase::formatPlain (float value)
{
    // Adding zero turns a rounded -0 into 0, so "-0%" can never be shown.
    char buffer[64];
    // Six significant digits without trailing zeros: 0.5 gives "0.5", while 1234567 switches to
    // "1.23457e+06".
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) (value + 0.0f), std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}
