#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What the preset manager remembers of the loaded preset.
struct ZARLoadedPreset
{
    juce::String filePath, name, uid, pack;
    juce::String version;
    bool isSet = false;
};

class ZARPresetManagerInterface
{
public:
    virtual ~ZARPresetManagerInterface() = default;

    virtual juce::ValueTree createPresetState() = 0;
    virtual void loadPresetState (const juce::ValueTree& tree, bool restoredByHost, const juce::String& path,
                                  const juce::String& name, const juce::String& uid, const juce::String& pack) = 0;
    virtual const ZARLoadedPreset& getLoadedPreset() = 0;
};
