#include "core/ZARGlobalInfo.h"
#include "constants/ZARConstants.h"

#include "core/ZARFolders.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogger.h"
#include "core/ZARXmlReader.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace
{
const juce::Identifier devFeaturesTreeType { "DEV_FEATURES_VALUE_TREE" };
const juce::Identifier devFeaturesModeKey { "DEV_FEATURES_MODE" };
const juce::Identifier pointToStagingKey { "POINT_TO_STAGING" };
constexpr int globalInfoErrorLevel = 4;

// Serialises the read-merge-write of the file between the instances in this process.
juce::CriticalSection& settingsFileLock()
{
    static juce::CriticalSection fileLock;
    return fileLock;
}

juce::ValueTree readSettingsFile (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "not a regular file";
        return {};
    }

    // Settings are a few hundred bytes; the file is written back whole, so what is read must be written
    // in a form that reads again, or one change would make every later start lose the settings.
    if (auto xml = ZARXmlReader::parseFile (file, ZARXmlReader::keptPartLimits, error))
    {
        auto tree = juce::ValueTree::fromXml (*xml);
        if (ZARXmlReader::parse (tree.toXmlString(), ZARXmlReader::keptPartLimits, error) != nullptr)
            return tree;
    }

    return {};
}

// Whether the path, links followed, is a regular file or names nothing yet. The framework counts a
// device as a file too.
bool isRegularOrMissing (const juce::File& file)
{
    struct stat info
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG (info.st_mode);
}

// The file that "global.settings" stands for. A link to a regular file, or to one not made yet, is
// followed, so that a write goes through it and the link stays; a link to anything else (a device, a
// folder, a loop) stands for itself, and is what an unreadable file's keeping moves aside.
juce::File followLinks (const juce::File& file)
{
    if (! file.isSymbolicLink() || ! isRegularOrMissing (file))
        return file;

    constexpr int maximumLinks = 8;
    auto target = file;
    for (int i = 0; i < maximumLinks && target.isSymbolicLink(); ++i)
        target = target.getLinkedTarget();
    return target.isSymbolicLink() ? file : target;
}

// What will not read is renamed, never copied (a copy of a device would not end), to one kept copy
// beside the settings, so that the defaults written next lose nothing.
bool keepAside (const juce::File& unreadable, const juce::File& kept)
{
    if (kept.isSymbolicLink() || kept.exists())
        kept.deleteFile();
    return std::rename (unreadable.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) == 0;
}
} // namespace

ZARGlobalInfo::ZARGlobalInfo (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    tree.addListener (this);
    ZARLifecycleJournal::record ("+ZARGlobalInfo");
}

ZARGlobalInfo::~ZARGlobalInfo()
{
    ZARLifecycleJournal::record ("-ZARGlobalInfo");
    tree.removeListener (this);
}

void ZARGlobalInfo::load()
{
    const juce::ScopedLock scope (lock);
    const auto file = getSettingsFile();

    if (file.exists())
    {
        juce::String error;
        if (auto loaded = readSettingsFile (file, error); loaded.isValid())
            tree = loaded;
        else
            ZARLogger::logUnfiltered ("Failed to parse global.settings file. path=" + file.getFullPathName() + " (" + error + ")",
                                      globalInfoErrorLevel);

        if (tree.hasProperty (ZARSettingsKeys::frameRateIndex))
            updateFrameRate();
    }

    devFeaturesMode = tree.hasProperty (devFeaturesModeKey) && (bool) tree.getProperty (devFeaturesModeKey);
    if (devFeaturesMode && ! tree.getChildWithName (devFeaturesTreeType).isValid())
        tree.appendChild (juce::ValueTree (devFeaturesTreeType), nullptr);
}

void ZARGlobalInfo::save()
{
    const juce::ScopedLock scope (lock);
    const juce::ScopedLock fileScope (settingsFileLock());
    const auto file = followLinks (getSettingsFile());

    if (! ZARFolders::hasDiskAccess (file))
        ZARLogger::logUnfiltered ("Global settings file is not accessible: " + file.getFullPathName(), globalInfoErrorLevel);

    juce::String unreadable;
    auto onDisk = readSettingsFile (file, unreadable);
    if (! onDisk.isValid() && (file.exists() || file.isSymbolicLink()))
    {
        const auto kept = getSettingsFile().getSiblingFile (keptSettingsFileName);
        if (! keepAside (file, kept))
        {
            ZARLogger::logUnfiltered ("Unreadable global settings file left as it is, settings not written: " + file.getFullPathName() + " (" + unreadable + ")",
                                      globalInfoErrorLevel);
            return;
        }
        ZARLogger::logUnfiltered ("Unreadable global settings file kept as " + kept.getFullPathName() + " (" + unreadable + ")", globalInfoErrorLevel);
    }

    const auto merged = onDisk.isValid() ? mergeInto (onDisk) : tree.createCopy();
    const auto text = merged.isValid() ? merged.toXmlString() : juce::String();

    if (! file.replaceWithText (text))
    {
        ZARLogger::logUnfiltered ("Failed to write global settings file: " + file.getFullPathName(), globalInfoErrorLevel);
        return;
    }

    pendingKeys.clear();
    pendingDevFeatures.clear();
}

juce::ValueTree ZARGlobalInfo::mergeInto (juce::ValueTree onDisk) const
{
    for (const auto& key : pendingKeys)
    {
        if (tree.hasProperty (key))
            onDisk.setProperty (key, tree.getProperty (key), nullptr);
        else
            onDisk.removeProperty (key, nullptr);
    }

    if (const auto devFeatures = tree.getChildWithName (devFeaturesTreeType); devFeatures.isValid())
    {
        auto devFeaturesOnDisk = onDisk.getOrCreateChildWithName (devFeaturesTreeType, nullptr);
        for (const auto& key : pendingDevFeatures)
        {
            if (devFeatures.hasProperty (key))
                devFeaturesOnDisk.setProperty (key, devFeatures.getProperty (key), nullptr);
            else
                devFeaturesOnDisk.removeProperty (key, nullptr);
        }
    }

    return onDisk;
}

juce::var ZARGlobalInfo::getProperty (const juce::Identifier& key, const juce::var& defaultValue)
{
    const juce::ScopedLock scope (lock);
    return tree.getProperty (key, defaultValue);
}

bool ZARGlobalInfo::isPointingToStaging()
{
    const juce::ScopedLock scope (lock);
    return (bool) tree.getProperty (pointToStagingKey, false);
}

void ZARGlobalInfo::setProperty (const juce::Identifier& key, const juce::var& value)
{
    const juce::ScopedLock scope (lock);
    const auto old = tree.getProperty (key);
    tree.setProperty (key, value, nullptr);

    // Loose comparison: a loaded "1" and a typed true are the same setting, so nothing is rewritten.
    if (old.isVoid() || old != value)
        save();
}

void ZARGlobalInfo::setPropertyIfAbsent (const juce::Identifier& key, const juce::var& value)
{
    const juce::ScopedLock scope (lock);
    if (! tree.hasProperty (key))
        setProperty (key, value);
}

bool ZARGlobalInfo::hasDevFeature (const juce::Identifier& key)
{
    const juce::ScopedLock scope (lock);
    return devFeaturesMode && tree.getChildWithName (devFeaturesTreeType).hasProperty (key);
}

bool ZARGlobalInfo::getDevFeature (const juce::Identifier& key)
{
    const juce::ScopedLock scope (lock);
    return devFeaturesMode && (bool) tree.getChildWithName (devFeaturesTreeType).getProperty (key, false);
}

void ZARGlobalInfo::setDevFeature (const juce::Identifier& key, bool value)
{
    const juce::ScopedLock scope (lock);
    if (! devFeaturesMode)
        return;

    auto devFeatures = tree.getOrCreateChildWithName (devFeaturesTreeType, nullptr);
    const bool wasAbsent = ! devFeatures.hasProperty (key);
    const bool previous = devFeatures.getProperty (key);
    devFeatures.setProperty (key, value, nullptr);

    if (wasAbsent || previous != value)
        save();
}

juce::File ZARGlobalInfo::getSettingsFile()
{
    return ZARFolders::getProductFile ("global.settings");
}

void ZARGlobalInfo::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key)
{
    // Runs on the thread that changed the value, inside its call; the lock is recursive for our own calls.
    const juce::ScopedLock scope (lock);

    if (changedTree == tree)
    {
        pendingKeys.addIfNotAlreadyThere (key);
        if (key == ZARSettingsKeys::frameRateIndex)
            updateFrameRate();
    }
    else if (changedTree.hasType (devFeaturesTreeType) && changedTree.getParent() == tree)
    {
        pendingDevFeatures.addIfNotAlreadyThere (key);
    }
}

void ZARGlobalInfo::updateFrameRate()
{
    static constexpr double rates[] = { 15.0, 30.0, 60.0 };

    // Only a hand-edited file holds an index outside the table; the nearest rate is the likely intent.
    const int index = juce::jlimit (0, 2, (int) tree.getProperty (ZARSettingsKeys::frameRateIndex));
    frameRate = rates[index];
    frameIntervalMs = 1000.0 / rates[index];
}
