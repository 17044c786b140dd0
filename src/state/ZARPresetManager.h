/*
 * Declares the owner of a processor's preset objects, which other code reaches through the
 * getters. They hand out pointers and references to members, so none of them may be kept longer
 * than the manager.
 */
#pragma once

#include "core/ZARProcessorAccess.h"
#include "parameters/ZARPresetManagerInterface.h"

#include <memory>

class ZARPresetManager : public ZARPresetManagerInterface,
                         public ZARProcessorAccess
{
public:
    explicit ZARPresetManager (ZARProcessorInterface* processorInterface);
    /* Defined in the .cpp, where the action types are complete, as their unique_ptr members need. */
    ~ZARPresetManager() override;

    ZARPresetActions* getPresetActions() override { return presetActions.get(); }
    ZARSubPresetActions* getSubPresetActions() override { return subPresetActions.get(); }
    /* A mutable reference: what a caller changes is the manager's own map. */
    std::map<juce::String, juce::StringArray>& getStringListMap() override { return stringListMap; }
    juce::StringArray& getFavorites() override { return favorites; }
    ZARLoadedPresetInfo* getLoadedPresetInfo() override { return loadedPreset.get(); }

    juce::ValueTree createPresetState() override;
    void loadPresetState (const juce::ValueTree& tree, bool restoring, const juce::String& path,
                          const juce::String& name, const juce::String& uid, const juce::String& pack) override;
    /* The same object that getLoadedPresetInfo gives, here read-only. */
    const ZARLoadedPresetInfo& getLoadedPreset() override { return *loadedPreset; }

private:
    juce::StringArray favorites;
    std::map<juce::String, juce::StringArray> stringListMap;
    std::unique_ptr<ZARPresetActions> presetActions;
    std::unique_ptr<ZARSubPresetActions> subPresetActions;
    std::unique_ptr<ZARLoadedPresetInfo> loadedPreset;
};
