/*
 * Keeps the update flow's version texts in the global settings and maps a version to its installer
 * path and folder. Reads and writes go through one helper each, which both tolerate a missing
 * processor or settings holder: a read gives "0.0.0" and a write does nothing. The folder
 * functions work on the Updates folder, where each version has its own subfolder, so clearing old
 * versions is a matter of comparing folder names.
 */
#include "services/ZARUpdateSettings.h"

#include "core/ZARFolders.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARVersionCompare.h"

namespace
{
juce::String readVersion (ZARProcessorInterface* processor, const char* key)
{
    auto* settings = processor != nullptr ? processor->getGlobalInfo() : nullptr;
    if (settings == nullptr)
        return ZARUpdateSettings::noVersion;
    return settings->getProperty (key, ZARUpdateSettings::noVersion).toString();
}
} // namespace

juce::String getLastKnownVersion (ZARProcessorInterface* processor) { return readVersion (processor, ZARUpdateSettings::lastKnownVersionKey); }
juce::String getLastForcedVersion (ZARProcessorInterface* processor) { return readVersion (processor, ZARUpdateSettings::lastForcedVersionKey); }
juce::String getLastIgnoredVersion (ZARProcessorInterface* processor) { return readVersion (processor, ZARUpdateSettings::lastIgnoredVersionKey); }

void resetLastIgnoredVersion (ZARProcessorInterface* processor)
{
    setGlobalSetting (processor, ZARUpdateSettings::lastIgnoredVersionKey, ZARUpdateSettings::noVersion);
}

void ignoreKnownVersion (ZARProcessorInterface* processor)
{
    // With no known version this stores "0.0.0", which is the same state as
    // resetLastIgnoredVersion leaves.
    setGlobalSetting (processor, ZARUpdateSettings::lastIgnoredVersionKey, getLastKnownVersion (processor));
}

void setGlobalSetting (ZARProcessorInterface* processor, const juce::String& key, const juce::String& value)
{
    if (auto* settings = processor != nullptr ? processor->getGlobalInfo() : nullptr)
        settings->setProperty (juce::Identifier (key), value);
}

juce::File getInstallerFile (const juce::String& version)
{
    return ZARFolders::getUpdatesFolder().getChildFile (version).getChildFile ("Veloxen v" + version + ".exe");
}

juce::File findInstallerFile (const juce::String& version)
{
    const auto expected = getInstallerFile (version);
    if (expected.existsAsFile())
        return expected;

    // On a case-sensitive file system the exact check misses a name such as "veloxen V1.2.0.EXE";
    // this pass over the folder's direct files finds it.
    for (const auto& entry : juce::RangedDirectoryIterator (expected.getParentDirectory(), false, "*", juce::File::findFiles))
        if (entry.getFile().getFileName().equalsIgnoreCase (expected.getFileName()))
            return entry.getFile();

    return expected;
}

bool removeVersionFoldersBelow (const juce::String& version)
{
    bool allRemoved = true;
    for (const auto& folder : ZARFolders::getUpdatesFolder().findChildFiles (juce::File::findDirectories, false, "*"))
    {
        const auto name = folder.getFileName();
        // The plain-form test is needed besides the comparison, because isVersionLower alone would
        // read "1..9" as 1.0.9. All three parts count: given 1.10.0, the folder 1.9.3 goes and
        // 1.10.0 itself stays.
        if (folder.isSymbolicLink() || ! isPlainVersion (name) || ! isVersionLower (name, version, false))
            continue;
        // The deletion stands left of the &&, so it still runs after an earlier folder has failed.
        allRemoved = folder.deleteRecursively (false) && allRemoved;
    }
    return allRemoved;
}
