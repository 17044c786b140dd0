/*
 * Exercises the log from the text of a single entry up to two processors writing to the same file
 * at once. The format tests call static functions and compare the returned text, so they need no
 * log file. The rest work on files: a temporary one for trimming, otherwise the real log, read
 * back through LogTail or straight from disk. The log and the settings file are shared between
 * tests, so the tests that save a level delete the settings afterwards. A processor takes its
 * level from those settings when it is built, which makes the order of writing and constructing
 * matter.
 */
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/LogTail.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace
{
const std::string stampPattern = R"(\[\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z\])";

// Replaces the time stamp so texts can be compared exactly.
std::string withoutStamps (const juce::String& block)
{
    // Replaces all stamps in the block, since each line of a multi-line entry carries its own.
    return std::regex_replace (block.toStdString(), std::regex (stampPattern), "[T]");
}

// Must run before the processor under test is constructed. The attributes go into the XML as they
// are, so the caller supplies the quotes.
void writeSettings (const juce::String& attributes)
{
    // The settings file sits next to the log's folder, not inside it.
    ZARLogger::getLogFile().getParentDirectory().getSiblingFile ("global.settings").replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><GLOBAL_INFO )" + attributes + "/>");
}

// Leaves no saved level behind, so the next processor starts from the default.
void removeSettings()
{
    ZARLogger::getLogFile().getParentDirectory().getSiblingFile ("global.settings").deleteFile();
}
} // namespace

struct FormatCase
{
    const char* text;
    int level;
    // Null means an entry without an instance, whose prefix has no id bracket at all.
    const char* id;
    const char* expected;
};

class ZARLoggerFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P (ZARLoggerFormat, MakesThePrefixedBlock)
{
    const auto& c = GetParam();
    // Keeps an absent id apart from an empty one: a juce::String made from the null pointer would
    // still count as a value.
    const auto id = c.id != nullptr ? std::optional<juce::String> (c.id) : std::nullopt;
    EXPECT_EQ (withoutStamps (ZARLogger::formatLine (c.text, c.level, id)), c.expected);
}

// Line breaks of either style split the text, and each part gets the full prefix. One final break
// adds no line. Trailing blanks are trimmed from the block as a whole, so the empty line in
// "a\n\nb" keeps the space after its bracket, while the one ending "a\n\n" loses it. Levels
// outside 0 to 4 are labelled INVLD, and empty text gives an empty block without even a prefix.
INSTANTIATE_TEST_SUITE_P (Lines, ZARLoggerFormat,
                          ::testing::Values (FormatCase { "hello", 2, "3fa85f64", "[T][3fa85f64][INFO ] hello" },
                                             FormatCase { "x", 0, "3fa85f64", "[T][3fa85f64][TRACE] x" },
                                             FormatCase { "x", 1, nullptr, "[T][DEBUG] x" },
                                             FormatCase { "x", 3, nullptr, "[T][WARN ] x" },
                                             FormatCase { "x", 4, nullptr, "[T][ERROR] x" },
                                             FormatCase { "x", 5, nullptr, "[T][INVLD] x" },
                                             FormatCase { "x", -1, nullptr, "[T][INVLD] x" },
                                             FormatCase { "a\r\nb\n", 2, nullptr, "[T][INFO ] a\n[T][INFO ] b" },
                                             FormatCase { "a\n\nb", 2, nullptr, "[T][INFO ] a\n[T][INFO ] \n[T][INFO ] b" },
                                             FormatCase { "a  \n", 2, nullptr, "[T][INFO ] a" },
                                             FormatCase { "a\n\n", 2, nullptr, "[T][INFO ] a\n[T][INFO ]" },
                                             FormatCase { "", 2, "3fa85f64", "" }));

TEST (ZARLoggerFormat, StampsTheCurrentUtcTimeToTheMillisecond)
{
    // The clock is read on both sides of the call, so the stamp can be checked as a range instead
    // of against one exact millisecond.
    const auto before = juce::Time::currentTimeMillis();
    const auto line = ZARLogger::formatLine ("x", 2, std::nullopt);
    const auto after = juce::Time::currentTimeMillis();

    std::smatch match;
    const auto text = line.toStdString();
    ASSERT_TRUE (std::regex_search (text, match, std::regex (R"(^\[(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})\.(\d{3})Z\])")));
    std::tm parts {};
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    parts.tm_year = std::stoi (match[1]) - 1900;
    parts.tm_mon = std::stoi (match[2]) - 1;
    parts.tm_mday = std::stoi (match[3]);
    parts.tm_hour = std::stoi (match[4]);
    parts.tm_min = std::stoi (match[5]);
    parts.tm_sec = std::stoi (match[6]);
    // timegm reads the fields as UTC; mktime would apply the local zone and shift the result by
    // its offset. Seconds are widened before the multiplication to milliseconds.
    const auto stamped = (juce::int64) timegm (&parts) * 1000 + std::stoi (match[7]);
    EXPECT_GE (stamped, before);
    EXPECT_LE (stamped, after);
}

TEST (ZARLogger, WritesBeginAndEndBannersWithTheHeaderLines)
{
    LogTail tail;
    // Copied out of the logger because the checks run after it has been destroyed.
    juce::String id;
    {
        // The inner scope ends the logger, which writes the end banner before the tail is read.
        ZARLogger logger (nullptr);
        id = logger.getInstanceId();
    }

    const auto lines = tail.lines();
    // 14 lines come from the start (three of banner, ten of details, one closing rule) and 3 from
    // the end. The checks below go by index, so a wrong count stops the test here.
    ASSERT_EQ (lines.size(), 17) << tail.text();
    const juce::String prefixPattern = "[" + id + "][INFO ] ";
    for (const auto& line : lines)
        EXPECT_TRUE (line.contains (prefixPattern)) << line;

    // Drops everything up to and including the prefix, leaving only the text of line i.
    const auto body = [&lines, &prefixPattern] (int i)
    { return lines[i].fromFirstOccurrenceOf (prefixPattern, false, false); };
    // The rule is as wide as the titles: 20 + 6 + 9 + 6 + 20 for BEGIN LOG and 20 + 7 + 7 + 7 + 20
    // for END LOG both make 61.
    const auto rule = juce::String::repeatedString ("=", 61);
    EXPECT_EQ (body (0), rule);
    EXPECT_EQ (body (1), "====================      BEGIN LOG      ====================");
    EXPECT_EQ (body (2), rule);
    EXPECT_EQ (body (3), "Veloxen 1.0.4r1 Undefined");
    EXPECT_EQ (body (4), "Instance ID: " + id);
    EXPECT_EQ (body (5), juce::SystemStats::getOperatingSystemName());
    EXPECT_TRUE (body (6).endsWith (" (" + juce::String (juce::SystemStats::getNumCpus()) + " cores)")) << body (6);
    // "Memory: " is 8 characters long, so the number starts at index 8; its size depends on the
    // machine and only has to be positive.
    EXPECT_TRUE (body (7).startsWith ("Memory: ") && body (7).endsWith (" GB") && body (7).substring (8).getIntValue() > 0) << body (7);
    EXPECT_EQ (body (8), "Linux (Desktop)");
    EXPECT_EQ (body (9), "JUCE v7.0.5");
    EXPECT_TRUE (body (10).startsWith ("Host App: /")) << body (10);
    EXPECT_TRUE (body (11).startsWith ("Executable: /")) << body (11);
    EXPECT_EQ (body (12), "Log Level: INFO | Crash Reports: false");
    EXPECT_EQ (body (13), rule);
    EXPECT_EQ (body (14), rule);
    EXPECT_EQ (body (15), "====================       END LOG       ====================");
    EXPECT_EQ (body (16), rule);
    EXPECT_TRUE (std::regex_match (id.toStdString(), std::regex ("[0-9a-f]{8}")));
}

struct ThresholdCase
{
    const char* setting;
    int expectedThreshold;
    // Banner and details are INFO entries, level 2, so they appear only with a threshold of 2 or
    // lower.
    bool headerWritten;
};

class ZARLoggerThreshold : public ::testing::TestWithParam<ThresholdCase>
{
};

TEST_P (ZARLoggerThreshold, ClampsTheSettingAndFiltersBelowIt)
{
    const auto& c = GetParam();
    // The setting has to be on disk before the processor exists, because the threshold is checked
    // straight after construction.
    writeSettings (juce::String ("LOG_LEVEL=\"") + c.setting + "\"");
    LogTail tail;
    {
        VeloxenAudioProcessor processor;
        EXPECT_EQ (processor.getLogger()->getLogLevel(), c.expectedThreshold);
        // One entry goes out at each valid level. With the setting "3", entries 3 and 4 reach the
        // file, while 0, 1, 2 and both banners do not.
        for (int level = 0; level <= 4; ++level)
            processor.log().setLevel (level).appendText ("entry at ").appendInt (level);
    }
    removeSettings();

    const auto text = tail.text();
    EXPECT_EQ (text.contains ("BEGIN LOG"), c.headerWritten);
    EXPECT_EQ (text.contains ("END LOG"), c.headerWritten);
    for (int level = 0; level <= 4; ++level)
        EXPECT_EQ (text.contains ("entry at " + juce::String (level)), level >= c.expectedThreshold) << level;
}

// Out-of-range settings move to the nearest end: "9" becomes 4 and "-1" becomes 0.
INSTANTIATE_TEST_SUITE_P (Settings, ZARLoggerThreshold,
                          ::testing::Values (ThresholdCase { "9", 4, false }, ThresholdCase { "-1", 0, true },
                                             ThresholdCase { "3", 3, false }, ThresholdCase { "0", 0, true },
                                             ThresholdCase { "2", 2, true }));

TEST (ZARLogger, SetLogLevelClampsAndSavesTheSetting)
{
    {
        VeloxenAudioProcessor processor;
        processor.getLogger()->setLogLevel (7);
        EXPECT_EQ (processor.getLogger()->getLogLevel(), 4);
        // This has to be the last change in the scope: the 0 it clamps to is what the next
        // processor must find saved.
        processor.getLogger()->setLogLevel (-3);
        EXPECT_EQ (processor.getLogger()->getLogLevel(), 0);
    }
    {
        // A fresh processor has nothing but the settings file to learn the level from, so reading
        // 0 here proves that it was saved.
        VeloxenAudioProcessor processor;
        EXPECT_EQ (processor.getLogger()->getLogLevel(), 0);
        processor.getLogger()->setLogLevel (2);
    }
    removeSettings();
}

TEST (ZARLogger, TrimsOnlyFilesLargerThanTenMebibytesToTheirLastMebibyte)
{
    const juce::TemporaryFile temp (".log");
    const auto file = temp.getFile();
    // The limit is inclusive: a file of exactly the maximum stays untouched, and one byte more
    // triggers the cut.
    for (const juce::int64 size : { ZARLogger::maxLogFileBytes, ZARLogger::maxLogFileBytes + 1 })
    {
        juce::MemoryBlock data ((size_t) size);
        auto* bytes = static_cast<char*> (data.getData());
        // Letters only, so there is no line break to move the cut and exactly the kept size
        // remains. The i / 4096 term breaks up the plain 26-byte repetition, which would hide a
        // cut at a wrong offset.
        for (juce::int64 i = 0; i < size; ++i)
            bytes[i] = (char) ('a' + (i * 7 + i / 4096) % 26);
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

        ZARLogger::limitLogFileSize (file);

        juce::MemoryBlock after;
        file.loadFileAsData (after);
        if (size == ZARLogger::maxLogFileBytes)
        {
            EXPECT_EQ (after, data);
        }
        else
        {
            ASSERT_EQ ((juce::int64) after.getSize(), ZARLogger::keptLogFileBytes);
            // The kept bytes must be the end of the original data, not its beginning.
            EXPECT_EQ (std::memcmp (after.getData(), bytes + size - ZARLogger::keptLogFileBytes, after.getSize()), 0);
        }
    }
}

// The cut falls inside some line: what is kept starts with the next one, never with the rest of that line.
TEST (ZARLogger, TrimmingKeepsWholeLines)
{
    const juce::TemporaryFile temp (".log");
    const auto file = temp.getFile();
    juce::MemoryOutputStream text;
    // Line lengths vary with i % 97, so the cut has no regular line boundary to land on by chance.
    for (int i = 0; text.getDataSize() <= (size_t) ZARLogger::maxLogFileBytes; ++i)
        text << "[line " << i << "] " << juce::String::repeatedString ("x", i % 97) << "\n";
    ASSERT_TRUE (file.replaceWithData (text.getData(), text.getDataSize()));

    ZARLogger::limitLogFileSize (file);

    const auto kept = file.loadFileAsString();
    EXPECT_LE (kept.getNumBytesAsUTF8(), (size_t) ZARLogger::keptLogFileBytes);
    // Moving on to the next line start costs less than one line. With 96 x's, a six-digit number
    // and the line break, the longest is 111 bytes, well within the 200 allowed.
    EXPECT_GT (kept.getNumBytesAsUTF8(), (size_t) ZARLogger::keptLogFileBytes - 200);
    EXPECT_TRUE (kept.startsWith ("[line ")) << kept.substring (0, 40);
    // The line break in front of the kept text proves that it begins at a real line start and runs
    // unbroken to the end.
    EXPECT_TRUE (text.toString().endsWith ("\n" + kept));
}

// A line written before any logger made the folder (the settings load first) still reaches the log.
TEST (ZARLogger, AnInstanceIndependentLineMakesTheLogFolder)
{
    const auto folder = ZARLogger::getLogFile().getParentDirectory();
    // With the folder gone, the call below has to create it as well as the file.
    ASSERT_TRUE (folder.deleteRecursively());

    ZARLogger::logUnfiltered ("written before any logger", 4);

    EXPECT_TRUE (ZARLogger::getLogFile().loadFileAsString().contains ("[ERROR] written before any logger"));
}

TEST (ZARLogger, LinesOfConcurrentWritersNeverInterleave)
{
    LogTail tail;
    {
        // Two instances share one log file, so the writes must be kept apart between loggers as
        // well as between threads of one logger.
        VeloxenAudioProcessor first, second;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
        {
            // Even threads use the first processor and odd ones the second, four each.
            auto* processor = t % 2 == 0 ? &first : &second;
            threads.emplace_back ([processor, t]
                                  {
                                      // Each entry spans two lines, and the second ends in a long
                                      // run of x, so a write cut short or mixed with another shows
                                      // up in the checks below.
                                      for (int i = 0; i < 200; ++i)
                                          processor->log().setLevel (2).appendText ("thread " + juce::String (t) + " line " + juce::String (i) + "\nsecond half " + juce::String::repeatedString ("x", 100)); });
        }
        // The threads hold pointers to the processors, so they must finish before this scope
        // destroys them.
        for (auto& thread : threads)
            thread.join();
    }

    // The banners have to match as well; they carry an id and the INFO level like the entries.
    const std::regex wellFormed (stampPattern + R"(\[[0-9a-f]{8}\]\[(INFO |WARN |ERROR)\] .*)");
    int entries = 0;
    for (const auto& line : tail.lines())
    {
        EXPECT_TRUE (std::regex_match (line.toStdString(), wellFormed)) << line;
        if (line.contains ("second half"))
        {
            EXPECT_TRUE (line.endsWith (juce::String::repeatedString ("x", 100))) << line;
            ++entries;
        }
    }
    // 8 threads times 200 entries makes 1600 second lines, so none was lost.
    EXPECT_EQ (entries, 8 * 200);
}

// A value from outside (a preset's name, a server's answer) may be megabytes long or many lines: the log
// keeps the start of each line and the first lines of the entry, and says how much it left out.
TEST (ZARLoggerFormat, CutsLongLinesAndEntriesAndSaysHowMuch)
{
    // Formats a one-character text and takes that character off again, which gives the prefix
    // length without spelling out its layout.
    const auto prefixLength = (size_t) ZARLogger::formatLine ("x", 2, juce::String ("3fa85f64")).getNumBytesAsUTF8() - 1;
    // The note about the cut bytes comes on top of the line limit; 40 bytes are allowed for it.
    const auto longest = prefixLength + ZARLogger::maxLineBytes + 40;

    struct Case
    {
        const char* name;
        juce::String text;
        size_t lines;
        const char* note;
    };
    const auto megabyte = juce::String::repeatedString ("a", 1024 * 1024);
    // Two-byte characters, so that a cut at the limit would fall inside one.
    const auto accented = "a" + juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 5000);
    const auto manyLines = juce::String::repeatedString ("line\n", 100000);
    const Case cases[] = {
        { "one megabyte line", "Preset file not found: " + megabyte, 1, "bytes cut]" },
        { "multi-byte characters", accented, 1, "bytes cut]" },
        { "many lines", manyLines, ZARLogger::maxEntryLines + 1, " [... 99900 more lines cut]" },
        { "many long lines", juce::String::repeatedString (megabyte.substring (0, 5000) + "\n", 500), ZARLogger::maxEntryLines + 1, "more lines cut]" },
    };

    for (const auto& c : cases)
    {
        const auto block = ZARLogger::formatLine (c.text, 2, juce::String ("3fa85f64"));
        const auto lines = juce::StringArray::fromLines (block);
        EXPECT_EQ ((size_t) lines.size(), c.lines) << c.name;
        for (const auto& line : lines)
        {
            EXPECT_LE (line.getNumBytesAsUTF8(), longest) << c.name;
            EXPECT_TRUE (line.startsWith ("[")) << c.name;
            // A cut never leaves half a character behind.
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (line.toRawUTF8(), (int) line.getNumBytesAsUTF8())) << c.name;
        }
        EXPECT_TRUE (block.contains (c.note)) << c.name << ": " << block.getLastCharacters (200);
    }

    // What fits is written whole.
    const auto fits = juce::String::repeatedString ("b", (int) ZARLogger::maxLineBytes);
    EXPECT_TRUE (ZARLogger::formatLine (fits, 2, std::nullopt).endsWith ("] " + fits));
    EXPECT_EQ (juce::StringArray::fromLines (ZARLogger::formatLine (juce::String::repeatedString ("c\n", (int) ZARLogger::maxEntryLines), 2, std::nullopt)).size(),
               (int) ZARLogger::maxEntryLines);
}

TEST (ZARLoggerFormat, CutValueKeepsTheStartAndCountsTheRest)
{
    EXPECT_EQ (ZARLogger::cutValue ("nan"), "nan");
    const auto exact = juce::String::repeatedString ("v", ZARLogger::maxValueChars);
    EXPECT_EQ (ZARLogger::cutValue (exact), exact);
    // The value has 3 + 10000 = 10003 characters. "NaN" uses up three of those kept, so
    // maxValueChars - 3 a's follow it, and the note counts the remainder.
    EXPECT_EQ (ZARLogger::cutValue ("NaN" + juce::String::repeatedString ("a", 10000)),
               "NaN" + juce::String::repeatedString ("a", ZARLogger::maxValueChars - 3) + "... (" + juce::String (10003 - ZARLogger::maxValueChars) + " more characters)");
}

TEST (ZARLoggerFormat, CutValueEscapesWhatCouldEndOrForgeALine)
{
    // Line breaks, tabs and other control characters become visible escapes, and so does U+2028,
    // the Unicode line separator. A backslash is doubled, so a real one can be told from the start
    // of an escape. Ordinary non-ASCII letters pass unchanged.
    const std::pair<juce::String, juce::String> cases[] = {
        { "1.0.5\n[INFO ] forged", "1.0.5\\n[INFO ] forged" },
        { "a\r\nb\tc", "a\\r\\nb\\tc" },
        { "back\\slash", "back\\\\slash" },
        { juce::String ("bell") + juce::String::charToString (7) + juce::String::charToString (0x2028), "bell\\u0007\\u2028" },
        { juce::CharPointer_UTF8 ("caf\xc3\xa9"), juce::CharPointer_UTF8 ("caf\xc3\xa9") },
    };
    for (const auto& [value, shown] : cases)
    {
        EXPECT_EQ (ZARLogger::cutValue (value), shown);
        // Whatever the value holds, the entry built from it must stay on one line.
        EXPECT_EQ (juce::StringArray::fromLines (ZARLogger::formatLine ("value " + ZARLogger::cutValue (value), 2, std::nullopt)).size(), 1);
    }
}

// The limit holds while instances run, not only when one starts: a log that grows past 10 MiB is cut
// back to its newest mebibyte by the append that crosses the limit.
TEST (ZARLogger, AppendsKeepTheFileWithinTheLimitWhileRunning)
{
    VeloxenAudioProcessor processor;
    const auto file = ZARLogger::getLogFile();
    {
        // The stream appends to the existing log, so its position starts at the current file size.
        // Leaving the scope closes it before the size is measured.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        const auto filler = juce::String::repeatedString ("old line\n", 1000);
        // One filler is 9000 bytes, so a log that starts small ends between 4096 and 13096 bytes
        // below the limit. About a dozen entries of just over 1000 bytes then cross it.
        while (out.getPosition() < ZARLogger::maxLogFileBytes - 4096 - filler.length())
            out << filler;
    }
    const auto before = file.getSize();
    ASSERT_LE (before, ZARLogger::maxLogFileBytes);

    const auto entry = juce::String::repeatedString ("z", 1000);
    int appended = 0;
    // The file grows until the cut, so a size below the starting one means it has happened. The
    // cap of 100 ends the loop if it does not.
    while (file.getSize() >= before && appended < 100)
    {
        processor.log().setLevel (2).appendText ("entry " + juce::String (appended++) + " " + entry);
    }

    // The margin leaves room for the entry that crossed the limit, on top of the kept part.
    EXPECT_LE (file.getSize(), ZARLogger::keptLogFileBytes + 2048);
    EXPECT_LT (appended, 100);
    // The newest entry survived the cut, whole.
    EXPECT_TRUE (file.loadFileAsString().trimEnd().endsWith ("entry " + juce::String (appended - 1) + " " + entry));

    // Entries go on being added after the cut.
    processor.log().setLevel (2).appendText ("after the cut");
    EXPECT_TRUE (file.loadFileAsString().trimEnd().endsWith ("after the cut"));
}
