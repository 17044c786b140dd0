/*
 * Formats log entries and appends them to one file shared by every logger in the process. An entry
 * that passes the level check goes through formatLine, which prefixes its lines, and then
 * appendToFile, which writes it and trims the file under logFileLock. Each instance adds its own
 * id, a level threshold and a crash-report switch, the last guarded by instanceLock. The
 * constructor loads the settings before writing the header, because the header reports them.
 */
#include "core/ZARLogger.h"

#include "core/ZARCrashReporter.h"
#include "core/ZARFolders.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogText.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARProductIdentity.h"

#include <cstring>

#include <sys/sysinfo.h>

namespace
{
// Built when the library loads, so a crash report never constructs it from inside a signal handler.
juce::CriticalSection logFileLock;

const juce::String bannerRule = juce::String::repeatedString ("=", 61);

// Gives a std::string the append call that the ZARLogText templates expect. It holds only a
// reference, so the string must outlive it.
struct StringSink
{
    std::string& text;
    void append (std::string_view piece) { text.append (piece); }
};

juce::String physicalMemoryGigabytes()
{
    struct sysinfo info
    {
    };
    if (sysinfo (&info) != 0)
        return "0";

    // totalram counts units of mem_unit bytes; widening it first keeps the product from
    // overflowing where long has 32 bits.
    const auto totalMiB = (juce::uint64) info.totalram * info.mem_unit / (1024 * 1024);
    // The added 1 makes up for a total one MiB short of a whole GB: 16383 gives 16, but 15900
    // still gives 15.
    return juce::String ((totalMiB + 1) / 1024);
}

juce::String platformDescription()
{
#if JUCE_IOS || JUCE_ANDROID
    const char* formFactor = " (Mobile)";
#else
    const char* formFactor = " (Desktop)";
#endif

#if JUCE_WINDOWS
    return juce::String ("Windows") + formFactor;
#elif JUCE_MAC || JUCE_IOS
    return juce::String ("Apple") + formFactor;
#else
    return juce::String ("Linux") + formFactor;
#endif
}
} // namespace

ZARLogger::ZARLogger (ZARProcessorInterface* processorInterface)
    : processor (processorInterface)
{
    const auto uuid = juce::Uuid().toString();
    // The UUID text has 32 hex digits; the last eight are enough to tell instances apart in the
    // log.
    instanceId = uuid.substring (uuid.length() - 8).toLowerCase();

    // Without a processor or settings, the member defaults stand: level 2 and crash reports off.
    auto* globalInfo = processor != nullptr ? processor->getGlobalInfo() : nullptr;
    if (globalInfo != nullptr && (bool) globalInfo->getProperty ("CRASH_LOG", false))
        setCrashReportsEnabled (true);
    if (globalInfo != nullptr)
        threshold = juce::jlimit (0, 4, (int) globalInfo->getProperty ("LOG_LEVEL", 2));

    const auto file = getLogFile();
    {
        const juce::ScopedLock lock (logFileLock);
        if (! file.existsAsFile())
            file.create();
        // This takes logFileLock a second time, which works because juce::CriticalSection is
        // re-entrant.
        limitLogFileSize (file);
    }

    ZARFolders::hasDiskAccess (file);
    // Written at level 2 (INFO), so a threshold of 3 or 4 keeps the header out of the file, and
    // the footer likewise.
    logFiltered (threshold, instanceId, makeHeader(), 2);
    ZARLifecycleJournal::record ("+ZARLogger");
}

ZARLogger::~ZARLogger()
{
    ZARLifecycleJournal::record ("-ZARLogger");
    logFiltered (threshold, instanceId,
                 bannerRule + "\n====================       END LOG       ====================\n" + bannerRule + "\n",
                 2);

    // The signal handlers point into this library: the last logger that wanted them takes them out.
    setCrashReportsEnabled (false);
}

juce::String ZARLogger::makeHeader() const
{
    auto wrapperType = juce::AudioProcessor::wrapperType_Undefined;
    if (processor != nullptr)
        if (auto* audioProcessor = processor->getAudioProcessor())
            wrapperType = audioProcessor->wrapperType;

    const auto cpu = (juce::SystemStats::getCpuVendor() + " " + juce::SystemStats::getCpuModel()).trim();

    juce::String header;
    header << bannerRule << "\n"
           << "====================      BEGIN LOG      ====================\n"
           << bannerRule << "\n"
           << "Veloxen " << ZARProductIdentity::versionString() << " " << ZARProductIdentity::wrapperTypeName (wrapperType) << "\n"
           << "Instance ID: " << instanceId << "\n"
           << juce::SystemStats::getOperatingSystemName().trim() << "\n"
           << cpu << " (" << juce::SystemStats::getNumCpus() << " cores)\n"
           << "Memory: " << physicalMemoryGigabytes() << " GB\n"
           << platformDescription() << "\n"
           << juce::SystemStats::getJUCEVersion() << "\n"
           << "Host App: " << juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName() << "\n"
           << "Executable: " << juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName() << "\n"
           << "Log Level: " << getLevelName (threshold) << " | Crash Reports: " << (areCrashReportsEnabled() ? "true" : "false") << "\n"
           << bannerRule << "\n";
    return header;
}

// Stores the clamped level in the settings too, where the constructor of a later logger looks for
// it.
void ZARLogger::setLogLevel (int level)
{
    const juce::ScopedLock lock (instanceLock);
    threshold = juce::jlimit (0, 4, level);
    if (processor != nullptr)
        if (auto* globalInfo = processor->getGlobalInfo())
            globalInfo->setProperty ("LOG_LEVEL", threshold.load());
}

bool ZARLogger::areCrashReportsEnabled() const
{
    const juce::ScopedLock lock (instanceLock);
    return crashReportsEnabled;
}

// Ignoring a call that changes nothing pairs each acquire with one release, so the destructor can
// switch reports off even if they were never on.
void ZARLogger::setCrashReportsEnabled (bool enabled)
{
    const juce::ScopedLock lock (instanceLock);
    if (enabled == crashReportsEnabled)
        return;

    crashReportsEnabled = enabled;
    if (enabled)
        ZARCrashReporter::acquire();
    else
        ZARCrashReporter::release();
}

juce::CriticalSection& ZARLogger::getLogFileLock()
{
    return logFileLock;
}

juce::File ZARLogger::getLogFile()
{
    return ZARFolders::getProductFolder().getChildFile ("Logs").getChildFile ("Veloxen.log");
}

const char* ZARLogger::getLevelName (int level)
{
    static const char* const names[] = { "TRACE", "DEBUG", "INFO", "WARN", "ERROR" };
    return juce::isPositiveAndBelow (level, 5) ? names[level] : "INVLD";
}

// Every line of a multi-line text gets the full prefix, as in "[time][id][INFO ] text". Without an
// id, that bracket is left out.
juce::String ZARLogger::formatLine (const juce::String& text, int level, std::optional<juce::String> id)
{
    std::string timestamp;
    StringSink timestampSink { timestamp };
    ZARLogText::appendTimestamp (timestampSink, juce::Time::currentTimeMillis());

    juce::String prefix;
    prefix << "[" << timestamp << "]";
    if (id.has_value())
        prefix << "[" << *id << "]";
    // Padding to five characters keeps the text aligned after INFO and WARN.
    prefix << "[" << juce::String (getLevelName (level)).paddedRight (' ', 5) << "]";

    std::string block;
    StringSink blockSink { block };
    ZARLogText::appendBlock (blockSink, prefix.toStdString(), text.toStdString(), maxLineBytes, maxEntryLines);
    return juce::String::fromUTF8 (block.data(), (int) block.size());
}

juce::String ZARLogger::cutValue (const juce::String& value)
{
    const auto length = value.length();
    // Cut before escaping, so an escape sequence is never split. The limit counts characters of
    // the value, so the escaped text can be longer; a value of 130 characters ends in "... (10
    // more characters)".
    const auto kept = value.substring (0, maxValueChars);

    // Escaped so that no outside text can end the line or forge one of its own.
    juce::String shown;
    for (auto p = kept.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Doubled so that a backslash followed by n in the value cannot be mistaken for an escaped
        // line feed.
        if (c == '\\')
            shown << "\\\\";
        else if (c == '\n')
            shown << "\\n";
        else if (c == '\r')
            shown << "\\r";
        else if (c == '\t')
            shown << "\\t";
        else if (c < 0x20 || c == 0x7f || c == 0x85 || c == 0x2028 || c == 0x2029)
            shown << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
        else
            shown << juce::String::charToString (c);
    }

    if (length <= maxValueChars)
        return shown;
    return shown + "... (" + juce::String (length - maxValueChars) + " more characters)";
}

// Holds the lock from opening the file to trimming it, so entries from different threads do not
// mix.
void ZARLogger::appendToFile (const juce::String& block)
{
    const juce::ScopedLock lock (logFileLock);
    const auto file = getLogFile();
    const auto append = [&]() -> juce::int64
    {
        juce::FileOutputStream out (file, 1024);
        if (! out.openedOk())
            return -1;
        out << block << "\n";
        // The stream starts at the end of an existing file, so this position is the file's whole
        // length. The stream closes on return, before any trimming reads the file.
        return out.getPosition();
    };

    // Lines can come before the first logger makes its folder (an unreadable settings file at start-up):
    // the folder is made when a line cannot be written, not looked for at every line.
    auto size = append();
    if (size < 0 && file.getParentDirectory().createDirectory().wasOk())
        size = append();
    // An entry that still cannot be written is dropped without a report.
    if (size < 0)
        return;

    // A host that runs for weeks must not grow the file past the limit that a new instance would apply.
    if (size > maxLogFileBytes)
        limitLogFileSize (file);
}

void ZARLogger::logFiltered (int levelThreshold, const juce::String& id, const juce::String& text, int level)
{
    // A level equal to the threshold passes: 2 lets INFO, WARN and ERROR through. Checking first
    // spares dropped entries the formatting.
    if (level < levelThreshold)
        return;
    appendToFile (formatLine (text, level, id));
}

// For lines that belong to no instance: no threshold applies and the prefix has no id.
void ZARLogger::logUnfiltered (const juce::String& text, int level)
{
    appendToFile (formatLine (text, level, std::nullopt));
}

// Cuts a file of more than 10 MiB down to its last 1 MiB. That leaves about 9 MiB of room, so
// appends rarely pay for the rewrite.
void ZARLogger::limitLogFileSize (const juce::File& file)
{
    const juce::ScopedLock lock (logFileLock);
    const auto size = file.getSize();
    if (size <= maxLogFileBytes)
        return;

    juce::FileInputStream in (file);
    // The size check above keeps this start position positive.
    if (! in.openedOk() || ! in.setPosition (size - keptLogFileBytes))
        return;

    juce::MemoryBlock newest ((size_t) keptLogFileBytes);
    const auto bytesRead = in.read (newest.getData(), (int) keptLogFileBytes);
    // A short read leaves the log as it was.
    if (bytesRead != (int) keptLogFileBytes)
        return;

    // The kept part starts at a line, not in the middle of the one the cut fell in.
    const auto* bytes = static_cast<const char*> (newest.getData());
    const auto* firstBreak = static_cast<const char*> (std::memchr (bytes, '\n', newest.getSize()));
    // With the first line feed at offset 40, 41 bytes are skipped; with none, the whole part is
    // kept.
    const auto skipped = firstBreak != nullptr ? (size_t) (firstBreak - bytes) + 1 : 0;

    // The kept part goes to a temporary file that then replaces the log, so a failed write does
    // not cost the old contents.
    juce::TemporaryFile replacement (file);
    if (replacement.getFile().replaceWithData (bytes + skipped, newest.getSize() - skipped))
        replacement.overwriteTargetFileWithTemporary();
}
