#pragma once

#include <juce_core/juce_core.h>

class ZARProcessorInterface;

// Where the per-computer folder tree lives; getters create what they return when it is missing.
namespace ZARFolders
{
// How a path's access is tested and repaired. The real probe asks the file system; tests hand in their
// own to reach the refusals a privileged account never sees.
struct AccessProbe
{
    bool (*canRead) (const juce::File&);
    bool (*canWrite) (const juce::File&);
    bool (*clearReadOnly) (const juce::File&);
};

const AccessProbe& systemAccessProbe();

juce::File getCommonApplicationDataFolder();
juce::File getMakerFolder();
juce::File getProductFolder();
juce::File getProductFile (const juce::String& fileName);
juce::File getPresetsFolder();
juce::File getUpdatesFolder();
juce::File getChangelogFile (const juce::String& version);
juce::File getSubPresetsFolder();
juce::File getSubPresetFolder (const juce::String& name);
juce::File getUserSubPresetFolder (const juce::String& name);
juce::File ensureFolder (juce::File folder, bool create);

bool hasDiskAccess (const juce::File& file, const AccessProbe& probe = systemAccessProbe());
bool checkAccess (const juce::File& file, bool isParent, const AccessProbe& probe = systemAccessProbe());
bool checkDiskPermissions (ZARProcessorInterface* processor, juce::File file, const AccessProbe& probe = systemAccessProbe());

juce::Array<juce::File> getSubPresetSubFolders (const juce::String& name);
// Every folder below the given one, at any depth, each real folder once however many links lead to it.
juce::Array<juce::File> getFoldersBelow (const juce::File& folder);
// "*.xml" files in the folder and every folder below it.
juce::Array<juce::File> getXmlFilesInFolder (const juce::File& folder);

// Sorts full paths by their last path component, in natural order, ignoring case.
void sortStrings (juce::StringArray& paths);
} // namespace ZARFolders
