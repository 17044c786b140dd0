/*
 * Checks how packs are collected from the presets folder on disk: their order, names and preset
 * lists, and the log line their metadata leads to. The fixture empties the folder around each test
 * and sets the log level to 0 while it runs. A test writes small files, lets a ZARPackActions
 * built on a full processor read them, and compares the result with the paths on disk and the
 * captured log.
 */
#include "core/ZARFolders.h"
#include "core/ZARLogger.h"
#include "state/ZARPackActions.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/LogTail.h"

#include <gtest/gtest.h>

namespace
{
class ZARPackActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presets = ZARFolders::getPresetsFolder();
        // Emptied before the test as well as after it, since files left by an interrupted run
        // would be counted as packs.
        clearPresets();
        processor.getLogger()->setLogLevel (0);
    }

    void TearDown() override
    {
        processor.getLogger()->setLogLevel (2);
        clearPresets();
    }

    // Removes everything inside the folder but keeps the folder itself. Listing the top level is
    // enough, as each child is deleted with its contents.
    void clearPresets()
    {
        for (const auto& child : presets.findChildFiles (juce::File::findFilesAndDirectories, false))
            child.deleteRecursively();
    }

    // Creates the missing parent folders first, so a path may name a new pack. A failed assertion
    // leaves only this helper; the calling test carries on.
    void write (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = presets.getChildFile (relativePath);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    // The line logged for the pack, found by the text that only it carries.
    juce::String lineWith (const juce::StringArray& lines, const juce::String& text)
    {
        for (const auto& line : lines)
            if (line.contains (text))
                return line;
        // An empty string contains no level name and no path, so a missing line fails the caller's
        // check.
        return {};
    }

    VeloxenAudioProcessor processor;
    juce::File presets;
};
} // namespace

TEST_F (ZARPackActionsTest, PacksInNaturalOrderWithPresetsAtAnyDepth)
{
    write ("pack 10/a.xml", "<x/>");
    write ("pack 9/Sub/Deeper/b.xml", "<x/>");
    write ("pack 9/c.XML", "<x/>");
    write ("pack 9/readme.txt", "text");
    write ("Lo.Fi/dusty.xml", "<x/>");
    write ("loose.xml", "<x/>");

    ZARPackActions actions (&processor);
    const auto packs = actions.getPacks();
    // Four entries lie at the top level, but loose.xml belongs to no folder and makes no pack.
    // Digits compare as numbers, which puts 9 before 10.
    ASSERT_EQ (packs.size(), 3);
    // The name stops at the dot, while the path keeps the full folder name.
    EXPECT_EQ (packs[0].name, "Lo");
    EXPECT_EQ (packs[0].path, presets.getChildFile ("Lo.Fi").getFullPathName());
    EXPECT_EQ (packs[1].name, "pack 9");
    // Files from nested folders are listed by full path, the extension matches in either case, and
    // readme.txt is left out.
    EXPECT_EQ (packs[1].presets, (juce::StringArray { presets.getChildFile ("pack 9/Sub/Deeper/b.xml").getFullPathName(),
                                                      presets.getChildFile ("pack 9/c.XML").getFullPathName() }));
    EXPECT_EQ (packs[2].name, "pack 10");
}

TEST_F (ZARPackActionsTest, MetadataProblemsAreLoggedAndThePackStays)
{
    struct Case
    {
        const char* pack;
        const char* metadata; // null: no file
        const char* line;     // empty: nothing logged for the pack
        const char* level;
    };
    // The packs are named in alphabetical order so that result i belongs to case i. Type names are
    // case-sensitive: "factory" passes silently, "Factory" is reported. Charlie, Delta and Echo
    // are valid JSON of the wrong shape, while Foxtrot does not parse at all.
    const Case cases[] = {
        { "Alpha", R"({"type": "factory", "author": "x"})", "", "" },
        { "Bravo", R"({"type": "Factory"})", "Got unexpected pack type name: Factory", "WARN" },
        { "Charlie", R"({"type": 3})", "Pack metadata json structure error", "ERROR" },
        { "Delta", R"(["type", "user"])", "Pack metadata json structure error", "ERROR" },
        { "Echo", R"({"name": "no type"})", "Pack metadata json structure error", "ERROR" },
        { "Foxtrot", R"({"type": "user",)", "Pack metadata json parse failure", "ERROR" },
        { "Golf", nullptr, "Did not get metadata.json from pack directory: ", "DEBUG" },
    };

    for (const auto& c : cases)
    {
        write (juce::String (c.pack) + "/one.xml", "<x/>");
        if (c.metadata != nullptr)
            write (juce::String (c.pack) + "/metadata.json", c.metadata);
    }

    LogTail tail;
    ZARPackActions actions (&processor);
    const auto packs = actions.getPacks();
    const auto lines = tail.lines();

    ASSERT_EQ (packs.size(), (int) std::size (cases));
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        EXPECT_EQ (packs[(int) i].name, c.pack);
        EXPECT_EQ (packs[(int) i].presets.size(), 1) << c.pack;
        if (juce::String (c.line).isEmpty())
            continue;

        // Three cases share the structure error text, so each of them finds the same first line;
        // the count at the end shows that every one logged its own.
        const auto line = lineWith (lines, c.line);
        EXPECT_TRUE (line.contains (c.level)) << c.pack << ": " << line;
    }

    EXPECT_TRUE (lineWith (lines, "Did not get metadata.json").endsWith (presets.getChildFile ("Golf").getFullPathName()));
    // The processor's own start-up work (requests, checks) logs beside the packs at this level: count the packs' lines.
    juce::StringArray packLines;
    for (const auto& line : lines)
        if (line.containsIgnoreCase ("pack"))
            packLines.add (line);
    // Seven packs, of which only Alpha logs nothing.
    EXPECT_EQ (packLines.size(), 6) << lines.joinIntoString ("\n");
}
