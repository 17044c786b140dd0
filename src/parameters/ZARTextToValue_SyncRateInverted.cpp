#include "parameters/ZARTextToValue_SyncRateInverted.h"

#include "constants/ZARNameTables.h"

juce::String ZARTextToValue_SyncRateInverted::operator() (float value, bool withUnit) const
{
    const auto& names = ZARSyncRateNames::inverted;
    return divisionText (names[juce::jlimit (0, names.size() - 1, toInt (roundHalfAway (value)))], withUnit);
}

float ZARTextToValue_SyncRateInverted::operator() (const juce::String& text) const
{
    // Not clamped: the parameter limits the index to its own range.
    return (float) juce::jmax (0, findDivisionName (ZARSyncRateNames::inverted, text));
}
