/*
 * Finds a two-letter country by asking the environment's locale name first and the C library's
 * address locale second. A query set for tests replaces both steps, but the "US" fallback in get()
 * applies to its result as well.
 */
#include "services/ZARUserRegion.h"

#include <langinfo.h>
#include <locale.h>

namespace
{
juce::String countryFromEnvironment()
{
    // The precedence the C library uses for messages.
    for (auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        // The first variable that is set decides, even when it names no country: LC_ALL=C with
        // LANG=de_AT gives an empty result here, and the address locale is asked next.
        if (value.isNotEmpty())
            return ZARUserRegion::countryOfLocaleName (value);
    }
    return {};
}

juce::String countryFromAddressLocale()
{
    // The empty name takes the address category from the environment; newlocale gives a null
    // locale when that one is not installed.
    auto locale = newlocale (LC_ADDRESS_MASK, "", (locale_t) 0);
    if (locale == (locale_t) 0)
        return {};

    // Copied into a juce::String before freelocale, because the returned pointer belongs to the
    // locale.
    const juce::String country (nl_langinfo_l (_NL_ADDRESS_COUNTRY_AB2, locale));
    freelocale (locale);
    return country.trim().toUpperCase();
}

juce::String querySystem()
{
    const auto country = countryFromEnvironment();
    return country.isNotEmpty() ? country : countryFromAddressLocale();
}

std::function<juce::String()>& query()
{
    static std::function<juce::String()> current;
    return current;
}
} // namespace

juce::String ZARUserRegion::countryOfLocaleName (const juce::String& localeName)
{
    const auto withoutModifier = localeName.upToFirstOccurrenceOf ("@", false, false);
    const auto withoutCodeset = withoutModifier.upToFirstOccurrenceOf (".", false, false);
    if (! withoutCodeset.containsChar ('_'))
        return {};

    const auto country = withoutCodeset.fromFirstOccurrenceOf ("_", false, false);
    // Filters out regions that are not two-letter codes: "es_419" leaves "419" and "zh_Hant_TW"
    // leaves "Hant_TW", and both give an empty result.
    const auto isLetters = country.length() == 2 && country.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return isLetters ? country.toUpperCase() : juce::String();
}

juce::String ZARUserRegion::get()
{
    const auto country = query() ? query()() : querySystem();
    return country.isNotEmpty() ? country : juce::String ("US");
}

void ZARUserRegion::setQueryForTests (std::function<juce::String()> newQuery)
{
    query() = std::move (newQuery);
}
