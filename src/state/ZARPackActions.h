#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_core/juce_core.h>

// One folder of full presets below the product's Presets folder.
struct ZARPresetPack
{
    juce::String name;         // folder name without its extension
    juce::String path;         // full path of the folder
    juce::StringArray presets; // full paths of its preset files at any depth, sorted by file name
};

// Scans the preset packs on disk.
class ZARPackActions : public ZARProcessorAccess
{
public:
    explicit ZARPackActions (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}

    // Every pack folder in natural name order; a pack with bad metadata is still listed, with a log line.
    juce::Array<ZARPresetPack> getPacks();

private:
    void checkPackMetadata (const juce::File& folder);
};
