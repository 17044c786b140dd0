#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The user's country as two letters for usage events. Linux keeps it only in the locale, so it is read
// from the locale's name ("ll_CC" of LC_ALL, LC_MESSAGES or LANG) or else the locale's address country.
namespace ZARUserRegion
{
// The country, or "US" when the locale names none.
juce::String get();

// "CC" of a locale name such as "de_AT.UTF-8@euro"; empty when the name holds no country.
juce::String countryOfLocaleName (const juce::String& localeName);

// Replaces the locale query for tests (an empty function restores the system one). Message thread only.
void setQueryForTests (std::function<juce::String()> query);
} // namespace ZARUserRegion
