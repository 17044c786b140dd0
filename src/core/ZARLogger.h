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

    // Keeps the newest bytes of a log file that has grown past the limit: when a logger starts and after
    // every append.
    static void limitLogFileSize (const juce::File& file);
    static constexpr juce::int64 maxLogFileBytes = 10 * 1024 * 1024;
    static constexpr juce::int64 keptLogFileBytes = 1024 * 1024;

    // A value read from outside (a preset's name, a saved value, a server's text) as a log line quotes it:
    // its first maxValueChars characters with line breaks, control characters and backslashes escaped and,
    // when longer, how many more there were.
    static juce::String cutValue (const juce::String& value);
    static constexpr int maxValueChars = 120;

    // Longest text line an entry writes, and most lines per entry; the rest is cut with a note of how much.
    static constexpr size_t maxLineBytes = 2000;
    static constexpr size_t maxEntryLines = 100;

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
