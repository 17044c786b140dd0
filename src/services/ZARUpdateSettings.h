#pragma once

#include <juce_core/juce_core.h>

class ZARProcessorInterface;

// The machine-wide settings in which the update flow remembers versions, and where an installer lives.
// Getters give "0.0.0" for a missing setting. Safe from any thread: the settings holder locks.
namespace ZARUpdateSettings
{
inline constexpr const char* productVersion = JucePlugin_VersionString;
inline constexpr const char* noVersion = "0.0.0";
inline constexpr const char* lastKnownVersionKey = "LAST_KNOWN_VERSION";
inline constexpr const char* lastForcedVersionKey = "LAST_FORCED_VERSION";
inline constexpr const char* lastIgnoredVersionKey = "LAST_IGNORED_VERSION";
} // namespace ZARUpdateSettings

juce::String getLastKnownVersion (ZARProcessorInterface* processor);
juce::String getLastForcedVersion (ZARProcessorInterface* processor);
juce::String getLastIgnoredVersion (ZARProcessorInterface* processor);
void resetLastIgnoredVersion (ZARProcessorInterface* processor);
void ignoreKnownVersion (ZARProcessorInterface* processor);
void setGlobalSetting (ZARProcessorInterface* processor, const juce::String& key, const juce::String& value);

// Updates/<version>/Veloxen v<version>.exe; the version folder is not created.
juce::File getInstallerFile (const juce::String& version);

// The installer as it lies in the version folder, whatever its letter case (an exact match first); the
// expected path of getInstallerFile when there is none.
juce::File findInstallerFile (const juce::String& version);

// Removes from the Updates folder the folders of versions lower than the given one: only folders directly
// inside it whose names are version texts. A link is neither followed nor removed, at any depth. False
// when one of them could not be removed.
bool removeVersionFoldersBelow (const juce::String& version);
