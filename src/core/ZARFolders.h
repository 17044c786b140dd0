#pragma once

#include <juce_core/juce_core.h>

class ZARProcessorInterface;

// Where the per-computer folder tree lives; getters create what they return when it is missing.
namespace ZARFolders
{
juce::File getCommonApplicationDataFolder();
juce::File getMakerFolder();
juce::File getProductFolder();
juce::File getProductFile (const juce::String& fileName);
bool hasDiskAccess (const juce::File& file);
} // namespace ZARFolders
