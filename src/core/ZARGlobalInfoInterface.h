/*
 * Lets callers reach the settings through pure virtual calls, so they depend on no concrete type.
 * ZARLogger, for one, reads CRASH_LOG and LOG_LEVEL through getProperty, passing its own default,
 * and hands a changed level back through setProperty.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Machine-wide settings ("global.settings") as every subsystem sees them.
class ZARGlobalInfoInterface
{
public:
    // Virtual, so deleting an implementation through this interface runs its own destructor.
    virtual ~ZARGlobalInfoInterface() = default;

    virtual void load() = 0;
    virtual void save() = 0;
    virtual juce::var getProperty (const juce::Identifier& key, const juce::var& defaultValue) = 0;
    virtual bool isPointingToStaging() = 0;
    virtual void setProperty (const juce::Identifier& key, const juce::var& value) = 0;
    virtual void setPropertyIfAbsent (const juce::Identifier& key, const juce::var& value) = 0;
    virtual juce::ValueTree& getTree() = 0;
    virtual double getFrameIntervalMs() = 0;
    virtual double getFrameRate() = 0;
    virtual bool isDevFeaturesMode() = 0;
    virtual bool hasDevFeature (const juce::Identifier& key) = 0;
    virtual bool getDevFeature (const juce::Identifier& key) = 0;
    virtual void setDevFeature (const juce::Identifier& key, bool value) = 0;
    virtual juce::File getSettingsFile() = 0;
};
