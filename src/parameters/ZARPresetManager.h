/*
 * Declares the preset manager that holds the loaded-preset record by value.
 */
#pragma once

#include "core/ZARProcessorAccess.h"
#include "parameters/ZARPresetManagerInterface.h"

class ZARPresetManager : public ZARPresetManagerInterface,
                         public ZARProcessorAccess
{
public:
    explicit ZARPresetManager (ZARProcessorInterface* processorInterface);
    ~ZARPresetManager() override;

    juce::ValueTree createPresetState() override;
    void loadPresetState (const juce::ValueTree& tree, bool restoredByHost, const juce::String& path,
                          const juce::String& name, const juce::String& uid, const juce::String& pack) override;
    /* Returns a reference to the member: a later load changes what the caller sees, and it must
       not be kept beyond the manager's life. Copy the record to keep a snapshot. */
    const ZARLoadedPreset& getLoadedPreset() override { return loadedPreset; }

private:
    juce::File favoritesFolder;
    ZARLoadedPreset loadedPreset;
};
