#pragma once

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorAccess.h"

// The GLOBAL_INFO tree, read from "global.settings" once at start and rewritten whenever a value changes.
class ZARGlobalInfo : public ZARGlobalInfoInterface,
                      public ZARProcessorAccess,
                      private juce::ValueTree::Listener
{
public:
    explicit ZARGlobalInfo (ZARProcessorInterface* processorInterface);
    ~ZARGlobalInfo() override;

    void load() override;
    void save() override;
    juce::var getProperty (const juce::Identifier& key, const juce::var& defaultValue) override;
    bool isPointingToStaging() override;
    void setProperty (const juce::Identifier& key, const juce::var& value) override;
    void setPropertyIfAbsent (const juce::Identifier& key, const juce::var& value) override;
    juce::ValueTree& getTree() override { return tree; }
    double getFrameIntervalMs() override { return frameIntervalMs; }
    double getFrameRate() override { return frameRate; }
    bool isDevFeaturesMode() override { return devFeaturesMode; }
    bool hasDevFeature (const juce::Identifier& key) override;
    bool getDevFeature (const juce::Identifier& key) override;
    void setDevFeature (const juce::Identifier& key, bool value) override;
    juce::File getSettingsFile() override;

private:
    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key) override;
    void updateFrameRate();
    juce::ValueTree getDevFeaturesTree();

    juce::ValueTree tree { "GLOBAL_INFO" };
    double frameRate = 60.0;
    double frameIntervalMs = 1000.0 / 60.0;
    bool devFeaturesMode = false;
};
