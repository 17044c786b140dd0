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

    // Serialises every append to the log file across all instances in the process.
    static juce::CriticalSection& getLogFileLock();
    static const char* getLevelName (int level);

    // Keeps the newest bytes of a log file that has grown past the limit.
    static void limitLogFileSize (const juce::File& file);
    static constexpr juce::int64 maxLogFileBytes = 10 * 1024 * 1024;
    static constexpr juce::int64 keptLogFileBytes = 1024 * 1024;

    int getLogLevel() const { return threshold.load(); }
    void setLogLevel (int level);
    bool areCrashReportsEnabled() const;
    void setCrashReportsEnabled (bool enabled);

    juce::String getInstanceId() const { return instanceId; }

private:
    juce::String makeHeader() const;

    ZARProcessorInterface* processor;
    juce::CriticalSection instanceLock;
    bool crashReportsEnabled = false;
    std::atomic<int> threshold { 2 }; // read by every flush without the instance lock
    juce::String instanceId;

    JUCE_DECLARE_NON_COPYABLE (ZARLogger)
};
