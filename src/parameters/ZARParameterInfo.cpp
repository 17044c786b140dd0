/*
 * Resolves modulation property names; a slot outside the table is not refused but gets the prefix
 * form, as does an empty entry.
 */
#include "parameters/ZARParameterInfo.h"

juce::Identifier ZARParameterInfo::getModulationPropertyName (ZARModulationPropertyKind kind, int slot) const
{
    const auto k = (size_t) kind;

    if (juce::isPositiveAndBelow (slot, (int) modulationSlotNames.size()))
        if (const auto& own = modulationSlotNames[(size_t) slot][k]; own.isNotEmpty())
            return own;

    return modulationPropertyPrefixes[k] + juce::String (slot);
}
