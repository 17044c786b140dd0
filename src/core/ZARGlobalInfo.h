#pragma once

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorAccess.h"

#include <atomic>

// The machine-wide "GLOBAL_INFO" settings, read from "global.settings" once at start. Each saving change
// merges this instance's pending keys into the file as it is on disk, so instances running side by side
// keep each other's keys. Safe to use from any thread; getTree() callers take care of their own.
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
    double getFrameIntervalMs() override { return frameIntervalMs.load(); }
    double getFrameRate() override { return frameRate.load(); }
    bool isDevFeaturesMode() override { return devFeaturesMode.load(); }
    bool hasDevFeature (const juce::Identifier& key) override;
    bool getDevFeature (const juce::Identifier& key) override;
    void setDevFeature (const juce::Identifier& key, bool value) override;
    juce::File getSettingsFile() override;

    // Beside "global.settings": the one copy kept of a settings file that would not read.
    static constexpr const char* keptSettingsFileName = "global.settings.unreadable";

private:
    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key) override;
    void updateFrameRate();
    // This instance's pending keys written into the settings as the file holds them.
    juce::ValueTree mergeInto (juce::ValueTree onDisk) const;

    juce::CriticalSection lock;
    juce::ValueTree tree { "GLOBAL_INFO" };
    std::atomic<double> frameRate { 60.0 };
    std::atomic<double> frameIntervalMs { 1000.0 / 60.0 };
    std::atomic<bool> devFeaturesMode { false };

    // Keys changed in this instance since its last successful save: the only ones it writes into the file.
    juce::Array<juce::Identifier> pendingKeys, pendingDevFeatures;

    JUCE_DECLARE_NON_COPYABLE (ZARGlobalInfo)
};
