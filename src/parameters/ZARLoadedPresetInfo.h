#pragma once

#include <juce_core/juce_core.h>

class ZARProcessorInterface;

// The preset most recently applied. The version holds the preset's own version only while its load
// runs its validations; afterwards it is the running version again.
struct ZARLoadedPresetInfo
{
    ZARProcessorInterface* processor = nullptr;
    juce::String filePath;
    juce::String name { "Default" };
    juce::String uid { "NA" };
    juce::String pack;
    juce::String version { JucePlugin_VersionString };
    bool loaded = false;
};
