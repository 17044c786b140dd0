#include "core/ZARGlobalInfo.h"

#include "core/ZARFolders.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogger.h"

namespace
{
const juce::Identifier devFeaturesTreeType { "DEV_FEATURES_VALUE_TREE" };
const juce::Identifier devFeaturesModeKey { "DEV_FEATURES_MODE" };
const juce::Identifier frameRateIndexKey { "FRAME_RATE_INDEX" };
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
    const auto file = getSettingsFile();
    if (file.existsAsFile())
    {
        if (auto xml = juce::parseXML (file); xml != nullptr && xml->hasTagName (tree.getType()))
            tree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*xml), nullptr);
        else
            ZARLogger::logUnfiltered ("Failed to parse global settings: " + file.getFullPathName(), 4);
    }

    devFeaturesMode = (bool) tree.getProperty (devFeaturesModeKey, false);
    updateFrameRate();
}

void ZARGlobalInfo::save()
{
    if (auto xml = tree.createXml())
        if (! xml->writeTo (getSettingsFile()))
            ZARLogger::logUnfiltered ("Failed to save global settings: " + getSettingsFile().getFullPathName(), 4);
}

juce::var ZARGlobalInfo::getProperty (const juce::Identifier& key, const juce::var& defaultValue)
{
    return tree.getProperty (key, defaultValue);
}

bool ZARGlobalInfo::isPointingToStaging()
{
    return (bool) tree.getProperty ("POINT_TO_STAGING", false);
}

void ZARGlobalInfo::setProperty (const juce::Identifier& key, const juce::var& value)
{
    const bool changed = ! tree.hasProperty (key) || tree.getProperty (key) != value;
    tree.setProperty (key, value, nullptr);
    if (changed)
        save();
}

void ZARGlobalInfo::setPropertyIfAbsent (const juce::Identifier& key, const juce::var& value)
{
    if (! tree.hasProperty (key))
        setProperty (key, value);
}

juce::ValueTree ZARGlobalInfo::getDevFeaturesTree()
{
    return tree.getOrCreateChildWithName (devFeaturesTreeType, nullptr);
}

bool ZARGlobalInfo::hasDevFeature (const juce::Identifier& key)
{
    return devFeaturesMode && tree.getChildWithName (devFeaturesTreeType).hasProperty (key);
}

bool ZARGlobalInfo::getDevFeature (const juce::Identifier& key)
{
    return devFeaturesMode && (bool) tree.getChildWithName (devFeaturesTreeType).getProperty (key, false);
}

void ZARGlobalInfo::setDevFeature (const juce::Identifier& key, bool value)
{
    if (! devFeaturesMode)
        return;

    auto child = getDevFeaturesTree();
    const bool changed = ! child.hasProperty (key) || (bool) child.getProperty (key) != value;
    child.setProperty (key, value, nullptr);
    if (changed)
        save();
}

juce::File ZARGlobalInfo::getSettingsFile()
{
    return ZARFolders::getProductFile ("global.settings");
}

void ZARGlobalInfo::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key)
{
    if (changedTree == tree && key == frameRateIndexKey)
        updateFrameRate();
}

void ZARGlobalInfo::updateFrameRate()
{
    static constexpr double rates[] = { 15.0, 30.0, 60.0 };
    const int index = juce::jlimit (0, 2, (int) tree.getProperty (frameRateIndexKey, 2));
    frameRate = rates[index];
    frameIntervalMs = 1000.0 / frameRate;
}
