/*
 * Keeps the record of the loaded preset and makes the skeleton of a preset tree. The record starts
 * with the name "Default"; a load overwrites its path, name, uid and pack and marks it as set.
 */
#include "parameters/ZARPresetManager.h"

#include "core/ZARFolders.h"
#include "core/ZARLifecycleJournal.h"

ZARPresetManager::ZARPresetManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface),
      favoritesFolder (ZARFolders::getProductFolder().getChildFile ("Favorites"))
{
    loadedPreset.name = "Default";
    ZARLifecycleJournal::record ("+ZARPresetManager");
}

ZARPresetManager::~ZARPresetManager()
{
    ZARLifecycleJournal::record ("-ZARPresetManager");
}

juce::ValueTree ZARPresetManager::createPresetState()
{
    // Each call makes a new tree with two empty sections, so callers can fill it without affecting
    // one another. The null undo manager keeps these additions out of any undo history.
    juce::ValueTree preset ("Veloxen");
    preset.appendChild (juce::ValueTree ("Meta"), nullptr);
    preset.appendChild (juce::ValueTree ("App_State"), nullptr);
    return preset;
}

void ZARPresetManager::loadPresetState (const juce::ValueTree&, bool, const juce::String& path,
                                        const juce::String& name, const juce::String& uid, const juce::String& pack)
{
    loadedPreset.filePath = path;
    loadedPreset.name = name;
    loadedPreset.uid = uid;
    loadedPreset.pack = pack;
    loadedPreset.isSet = true;
}
