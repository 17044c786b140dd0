#include "services/ZARVersionCompare.h"

#include <array>
#include <limits>
#include <optional>

namespace
{
std::optional<std::array<juce::int64, 3>> parseVersion (const juce::String& version)
{
    if (version.isEmpty() || ! version.containsOnly ("0123456789."))
        return std::nullopt;

    const auto parts = juce::StringArray::fromTokens (version, ".", "");
    if (parts.size() != 3)
        return std::nullopt;

    std::array<juce::int64, 3> numbers {};
    for (int i = 0; i < 3; ++i)
    {
        // An empty part ("1..2") is no number; a very long one is capped rather than wrapped.
        if (parts[i].isEmpty())
            return std::nullopt;
        const auto digits = parts[i].trimCharactersAtStart ("0");
        numbers[(size_t) i] = digits.length() > 18 ? std::numeric_limits<juce::int64>::max() : digits.getLargeIntValue();
    }
    return numbers;
}
} // namespace

bool isVersionLower (const juce::String& a, const juce::String& b, bool majorOnly)
{
    const auto first = parseVersion (a);
    const auto second = parseVersion (b);
    if (! first || ! second)
        return false;

    const auto partsToCompare = majorOnly ? 1 : 3;
    for (int i = 0; i < partsToCompare; ++i)
        if ((*first)[(size_t) i] != (*second)[(size_t) i])
            return (*first)[(size_t) i] < (*second)[(size_t) i];

    return false;
}
