#include "core/ZARLogger.h"

#include "core/ZARFolders.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARProcessorInterface.h"

namespace
{
juce::CriticalSection& logFileLock()
{
    static juce::CriticalSection lock;
    return lock;
}

const juce::String bannerRule = juce::String::repeatedString ("=", 61);
} // namespace

ZARLogger::ZARLogger (ZARProcessorInterface* processorInterface)
    : processor (processorInterface)
{
    const auto uuid = juce::Uuid().toString();
    instanceId = uuid.substring (uuid.length() - 8);

    if (processor != nullptr)
        if (auto* globalInfo = processor->getGlobalInfo())
            threshold = juce::jlimit (0, 4, (int) globalInfo->getProperty ("LOG_LEVEL", 2));

    {
        const juce::ScopedLock lock (logFileLock());
        auto file = getLogFile();
        if (! file.existsAsFile())
            file.create();
    }

    logFiltered (threshold, instanceId,
                 bannerRule + "\n====================      BEGIN LOG      ====================\n" + bannerRule + "\n"
                     + "Instance ID: " + instanceId + "\n" + bannerRule,
                 2);
    ZARLifecycleJournal::record ("+ZARLogger");
}

ZARLogger::~ZARLogger()
{
    ZARLifecycleJournal::record ("-ZARLogger");
    logFiltered (threshold, instanceId,
                 bannerRule + "\n====================       END LOG       ====================\n" + bannerRule,
                 2);
}

juce::File ZARLogger::getLogFile()
{
    return ZARFolders::getProductFolder().getChildFile ("Logs").getChildFile ("Veloxen.log");
}

juce::String ZARLogger::levelName (int level)
{
    static const char* const names[] = { "TRACE", "DEBUG", "INFO", "WARN", "ERROR" };
    return juce::isPositiveAndBelow (level, 5) ? names[level] : "INVLD";
}

juce::String ZARLogger::formatLine (const juce::String& text, int level, std::optional<juce::String> id)
{
    const auto now = juce::Time::getCurrentTime();
    const auto millis = now.toMilliseconds();
    const auto seconds = (double) (millis % 60000) / 1000.0;
    const auto utc = juce::Time (millis - (millis % 60000));
    std::time_t t = (std::time_t) (utc.toMilliseconds() / 1000);
    std::tm parts {};
    gmtime_r (&t, &parts);

    juce::String prefix = "[" + juce::String::formatted ("%04d-%02d-%02dT%02d:%02d:%06.03fZ", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, seconds) + "]";
    if (id.has_value())
        prefix << "[" << *id << "]";
    prefix << "[" << levelName (level).paddedRight (' ', 5) << "]";

    const auto lines = juce::StringArray::fromTokens (text.replace ("\r\n", "\n"), "\n", {});
    juce::String block;
    for (int i = 0; i < lines.size(); ++i)
    {
        block << prefix << " " << lines[i];
        if (i < lines.size() - 1)
            block << "\n";
    }
    return block.trim();
}

void ZARLogger::appendToFile (const juce::String& block)
{
    const juce::ScopedLock lock (logFileLock());
    juce::FileOutputStream out (getLogFile(), 1024);
    if (out.openedOk())
        out << block << "\n";
}

void ZARLogger::logFiltered (int levelThreshold, const juce::String& id, const juce::String& text, int level)
{
    if (level < levelThreshold)
        return;
    appendToFile (formatLine (text, level, id));
}

void ZARLogger::logUnfiltered (const juce::String& text, int level)
{
    appendToFile (formatLine (text, level, std::nullopt));
}
