/*
 * Sets up the preset services of one processor and passes the saving and loading of full presets
 * on to the preset actions object. The favourites are read from disk during construction and then
 * live in memory. The record of the loaded preset is created empty and tied to the processor in
 * the constructor body.
 */
#include "state/ZARPresetManager.h"

#include "core/ZARFolders.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARRegularFile.h"
#include "state/ZARPresetActions.h"
#include "state/ZARSubPresetActions.h"

namespace
{
// A missing file gives an empty list. On a system with slash paths, "/a/x.xml; ;b.xml" yields only
// "/a/x.xml": the blank and the relative piece fail the absolute-path test. Repeated paths are
// kept.
juce::StringArray readFavorites (const juce::File& file)
{
    juce::StringArray paths;
    if (! file.existsAsFile())
        return paths;

    // A list of paths: a megabyte holds thousands, and nothing in this product reads them back.
    constexpr size_t maximumBytes = 1024 * 1024;
    for (const auto& piece : juce::StringArray::fromTokens (ZARRegularFile::readText (file, maximumBytes), ";", ""))
        if (juce::File::isAbsolutePath (piece.trim()))
            paths.add (juce::File (piece.trim()).getFullPathName());
    return paths;
}
} // namespace

ZARPresetManager::ZARPresetManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , favorites (readFavorites (ZARFolders::getProductFolder().getChildFile ("Favorites")))
    , presetActions (std::make_unique<ZARPresetActions> (processorInterface))
    , subPresetActions (std::make_unique<ZARSubPresetActions> (processorInterface))
    , loadedPreset (std::make_unique<ZARLoadedPresetInfo>())
{
    loadedPreset->processor = processorInterface;
    ZARLifecycleJournal::record ("+ZARPresetManager");
}

ZARPresetManager::~ZARPresetManager()
{
    ZARLifecycleJournal::record ("-ZARPresetManager");
}

juce::ValueTree ZARPresetManager::createPresetState()
{
    // Starts as an invalid tree and is filled through a reference, so the caller gets whatever the
    // actions object put there.
    juce::ValueTree preset;
    presetActions->createPresetState (preset);
    return preset;
}

void ZARPresetManager::loadPresetState (const juce::ValueTree& tree, bool restoring, const juce::String& path,
                                        const juce::String& name, const juce::String& uid, const juce::String& pack)
{
    presetActions->loadPresetState (tree, restoring, path, name, uid, pack);
}
