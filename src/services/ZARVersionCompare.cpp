/*
 * Compares three-part versions as numbers rather than as text, and separately tests whether a text
 * has the strict form fit for a folder name. The two differ on purpose in strictness: comparison
 * accepts empty parts as 0, the strict test refuses them.
 */
#include "services/ZARVersionCompare.h"

#include <array>
#include <limits>
#include <optional>

namespace
{
// Splits at every dot, keeping empty parts: "1..9" has three parts, "" has none.
juce::StringArray splitAtDots (const juce::String& text)
{
    return juce::StringArray::fromTokens (text, ".", "");
}

// An empty part reads as 0; a value past the 32-bit range is capped rather than wrapped.
int readPart (const juce::String& digits)
{
    constexpr auto cap = (juce::int64) std::numeric_limits<int>::max();
    const auto significant = digits.trimCharactersAtStart ("0");
    // Leading zeros are gone by now, so more than ten digits must exceed the range, and what
    // remains fits 64 bits before the cap. "3000000000" becomes 2147483647, while "00000000007" is
    // still 7.
    if (significant.length() > 10)
        return (int) cap;
    return (int) juce::jmin (cap, significant.getLargeIntValue());
}

std::optional<std::array<int, 3>> parseVersion (const juce::String& version)
{
    // Signs, spaces and suffixes such as "-beta" stop here. An empty text passes this test but
    // fails the part count below.
    if (! version.containsOnly ("0123456789."))
        return std::nullopt;

    const auto parts = splitAtDots (version);
    if (parts.size() != 3)
        return std::nullopt;

    return std::array<int, 3> { readPart (parts[0]), readPart (parts[1]), readPart (parts[2]) };
}
} // namespace

bool isVersionLower (const juce::String& a, const juce::String& b, bool majorOnly)
{
    const auto first = parseVersion (a);
    const auto second = parseVersion (b);
    if (! first || ! second)
        return false;

    const auto partsToCompare = majorOnly ? 1 : 3;
    // 1.9.0 is lower than 1.10.0, since 9 < 10 in the second part; with majorOnly the two count as
    // equal and the result is false.
    for (int i = 0; i < partsToCompare; ++i)
        if ((*first)[(size_t) i] != (*second)[(size_t) i])
            return (*first)[(size_t) i] < (*second)[(size_t) i];

    return false;
}

bool isPlainVersion (const juce::String& version)
{
    const auto parts = splitAtDots (version);
    if (parts.size() != 3)
        return false;

    // ".." splits into three empty parts, which parseVersion would read as 0.0.0; the empty test
    // keeps this parent-folder name out.
    for (const auto& part : parts)
        if (part.isEmpty() || ! part.containsOnly ("0123456789"))
            return false;
    return true;
}
