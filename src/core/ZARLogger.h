#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

class ZARProcessorInterface;

// Per-instance log state; the static operations append lines to the product's one log file.
class ZARLogger
{
public:
    explicit ZARLogger (ZARProcessorInterface* processorInterface);
    ~ZARLogger();

    static juce::File getLogFile();
    static juce::String formatLine (const juce::String& text, int level, std::optional<juce::String> instanceId);
    static void appendToFile (const juce::String& block);
    static void logFiltered (int threshold, const juce::String& instanceId, const juce::String& text, int level);
    static void logUnfiltered (const juce::String& text, int level);

    int getLogLevel() const { return threshold.load(); }
    int getThreshold() const { return threshold.load(); }
    juce::String getInstanceId() const { return instanceId; }

private:
    static juce::String levelName (int level);

    ZARProcessorInterface* processor;
    std::atomic<int> threshold { 2 };
    juce::String instanceId;

    JUCE_DECLARE_NON_COPYABLE (ZARLogger)
};
