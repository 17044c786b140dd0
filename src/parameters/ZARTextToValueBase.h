#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Base of the value/text converters of a value mapping. Each converter keeps its own copy of the
// mapping's range and works on plain values (decibels, hertz, steps), never on 0..1.
class ZARTextToValueBase
{
public:
    explicit ZARTextToValueBase (juce::NormalisableRange<double> mappingRange);
    virtual ~ZARTextToValueBase() = default;

    juce::NormalisableRange<double> range;

protected:
    float getStart() const noexcept { return (float) range.start; }
    float getEnd() const noexcept { return (float) range.end; }

    // Limits to the range; text that reads as not-a-number falls back to 0 like unreadable text.
    float clampToRange (float value) const noexcept;

    // The leading number of a text (0 when there is none), in single precision.
    static float readNumber (const juce::String& text);

    // Half away from zero, in single precision.
    static float roundHalfAway (float value) noexcept;

    // A whole float as an int; NaN and out-of-int values are limited instead of being undefined.
    static int toInt (float wholeValue) noexcept;

    // Index of the first tempo-division name that matches the text ignoring case and blanks, or -1.
    static int findDivisionName (const juce::StringArray& names, const juce::String& text);

    // A tempo-division name; without the unit, "4 Bar" becomes "4 " so the caller can add its own.
    static juce::String divisionText (const juce::String& name, bool withUnit);

    // Exactly `decimals` digits after the point; a negative value that rounds to zero keeps its sign.
    static juce::String formatFixed (float value, int decimals);

    // Shortest form with at most six significant digits; whole numbers come out bare ("50", "-100").
    static juce::String formatPlain (float value);
};
