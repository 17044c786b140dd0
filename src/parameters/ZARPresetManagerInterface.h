/*
 * Sets the contract through which other code reaches preset actions, string lists, favourites and
 * the loaded-preset record. The action classes are only forward-declared, so code that calls into
 * them must include their headers itself.
 */
#pragma once

#include "parameters/ZARLoadedPresetInfo.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>

class ZARPresetActions;
class ZARSubPresetActions;

class ZARPresetManagerInterface
{
public:
    virtual ~ZARPresetManagerInterface() = default;

    virtual ZARPresetActions* getPresetActions() = 0;
    virtual ZARSubPresetActions* getSubPresetActions() = 0;
    // This map and the favourites come back as non-const references, so a caller's edits act on
    // the referenced object, not on a copy.
    virtual std::map<juce::String, juce::StringArray>& getStringListMap() = 0;
    virtual juce::StringArray& getFavorites() = 0;
    virtual ZARLoadedPresetInfo* getLoadedPresetInfo() = 0;

    // The state chunk's shorthands for the preset actions and the record.
    virtual juce::ValueTree createPresetState() = 0;
    virtual void loadPresetState (const juce::ValueTree& tree, bool restoring, const juce::String& path,
                                  const juce::String& name, const juce::String& uid, const juce::String& pack) = 0;
    virtual const ZARLoadedPresetInfo& getLoadedPreset() = 0;
};
