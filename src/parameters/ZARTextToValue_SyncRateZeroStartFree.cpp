/*
 * Puts "Free" at index 0 ahead of the standard division names, so index n stands for the name at n
 * - 1.
 */
#include "parameters/ZARTextToValue_SyncRateZeroStartFree.h"

#include "constants/ZARNameTables.h"

juce::String ZARTextToValue_SyncRateZeroStartFree::operator() (float value, bool withUnit) const
{
    const auto& names = ZARSyncRateNames::standard;
    const auto index = toInt (roundHalfAway (value));

    if (index == 0)
        return "Free";

    // Negative indices show the first division, too large ones the last.
    return divisionText (names[juce::jlimit (1, names.size(), index) - 1], withUnit);
}

float ZARTextToValue_SyncRateZeroStartFree::operator() (const juce::String& text) const
{
    if (text.toLowerCase() == "free")
        return 0.0f;

    const auto index = findDivisionName (ZARSyncRateNames::standard, text);
    // An unknown name gives 0, which is Free.
    return index < 0 ? 0.0f : clampToRange ((float) (index + 1));
}
