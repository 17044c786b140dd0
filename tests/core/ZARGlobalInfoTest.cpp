/*
 * Covers the global settings from their file to memory and back: loading, default values, saving,
 * unreadable files, links, the frame rate and the developer features. An instance made alone loads
 * the file without adding defaults; building a whole processor writes them too. Tests work on the
 * real settings path, so the fixture clears it before and after each one. To prove that a call
 * saved nothing, they overwrite the file with a marker behind the instance's back and look for it
 * afterwards.
 */
#include "core/ZARFolders.h"
#include "core/ZARGlobalInfo.h"
#include "core/ZARLogger.h"
#include "plugin/VeloxenAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Each test starts and ends without a settings file, a kept copy or the "elsewhere" folder, so no
// state passes between tests.
class ZARGlobalInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { removeSettings(); }
    void TearDown() override { removeSettings(); }

    void removeSettings()
    {
        for (const auto& file : { settingsFile, keptFile, elsewhere })
        {
            // Tests can leave entries with mode 000; access is given back before the removal.
            chmod (file.getFullPathName().toRawUTF8(), 0700);
            // False means that links are not followed: a linked settings file loses the link and
            // not what it points to.
            file.deleteRecursively (false);
        }
    }

    // Loads with no processor behind it, so the tree holds just what the file gave. With no file,
    // or one that does not parse, it stays empty.
    std::unique_ptr<ZARGlobalInfo> startInstance()
    {
        auto info = std::make_unique<ZARGlobalInfo> (nullptr);
        info->load();
        return info;
    }

    // A failed assertion inside this helper leaves only the helper; the calling test is marked as
    // failed but runs on.
    void writeSettings (const juce::String& text) { ASSERT_TRUE (settingsFile.replaceWithText (text)); }
    juce::String readSettings() const { return settingsFile.loadFileAsString(); }

    // A file no save would ever write: seeing it again proves that nothing was written in between.
    void markFileUnwritten() { writeSettings (unwrittenMarker); }
    bool fileIsUnwritten() const { return readSettings() == unwrittenMarker; }

    // Members are initialised in the order of declaration, so this one has to come before the two
    // that are derived from it.
    const juce::File settingsFile = ZARFolders::getProductFile ("global.settings");
    const juce::File keptFile = settingsFile.getSiblingFile (ZARGlobalInfo::keptSettingsFileName);
    const juce::File elsewhere = settingsFile.getSiblingFile ("elsewhere");
    const juce::String unwrittenMarker { "<GLOBAL_INFO MARKER=\"untouched\"/>" };
};

// Takes the log's length before the action and returns what follows it, which relies on the log
// only growing in between.
juce::String logWrittenDuring (const std::function<void()>& action)
{
    const auto logFile = ZARLogger::getLogFile();
    logFile.create(); // no logger may have made it yet in this run
    const auto before = logFile.loadFileAsString().length();
    action();
    return logFile.loadFileAsString().substring (before);
}
} // namespace

TEST_F (ZARGlobalInfoTest, FirstStartWritesTheFourDefaultsInOrderWithTheDefaultHeaderAndCrLf)
{
    {
        // The processor is gone before the file is read, so the comparison sees what it leaves
        // behind. Index 2 stands for 60 frames per second.
        VeloxenAudioProcessor processor;
        EXPECT_DOUBLE_EQ (processor.getGlobalInfo()->getFrameRate(), 60.0);
    }

    // The raw bytes are compared, so line ends, the order of attributes and the header all count.
    // A default added or moved in the code changes this text.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (settingsFile.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<GLOBAL_INFO TOOLTIP_STATE=\"1\" FRAME_RATE_INDEX=\"2\" CRASH_LOG=\"0\" ENABLE_OPEN_GL=\"0\"/>\r\n");
}

TEST_F (ZARGlobalInfoTest, WritesOnlyWhenAValueChangesByLooseComparison)
{
    writeSettings (R"(<GLOBAL_INFO TOOLTIP_STATE="1" FRAME_RATE_INDEX="2"/>)");
    auto info = startInstance();
    markFileUnwritten();

    // Values loaded from XML are strings. "1" against true and "2" against 2 count as equal, so
    // neither call saves, though the first still replaces the string in memory.
    info->setProperty ("TOOLTIP_STATE", true);
    info->setProperty ("FRAME_RATE_INDEX", 2);
    EXPECT_TRUE (fileIsUnwritten());
    EXPECT_EQ (info->getProperty ("TOOLTIP_STATE", {}), juce::var (true)); // the typed value is kept in memory

    info->setProperty ("LAST_KNOWN_VERSION", "1.4.0");
    EXPECT_FALSE (fileIsUnwritten());
    EXPECT_TRUE (readSettings().contains ("LAST_KNOWN_VERSION=\"1.4.0\""));

    // The save above has overwritten the marker, so it is set again before the next check for no
    // writing.
    markFileUnwritten();
    info->setProperty ("LAST_KNOWN_VERSION", "1.4.0");
    // The key exists, so the other version is ignored and not stored.
    info->setPropertyIfAbsent ("LAST_KNOWN_VERSION", "9.9.9");
    EXPECT_TRUE (fileIsUnwritten());
    EXPECT_EQ (info->getProperty ("LAST_KNOWN_VERSION", {}), juce::var ("1.4.0"));
}

TEST_F (ZARGlobalInfoTest, AFileThatIsNotXmlIsLoggedAndRewrittenValidByTheFirstDefault)
{
    writeSettings ("this is { not xml");
    std::unique_ptr<ZARGlobalInfo> info;
    const auto logged = logWrittenDuring ([&]
                                          { info = startInstance(); });

    EXPECT_TRUE (logged.contains ("[ERROR] Failed to parse global.settings file. path=" + settingsFile.getFullPathName() + " (")) << logged;
    // Empty brackets after the path would mean that the parser's reason was lost.
    EXPECT_FALSE (logged.contains (settingsFile.getFullPathName() + " ()")) << "the reason is given";
    // Loading a broken file leaves an empty tree; it is the first stored default that makes the
    // file valid again.
    EXPECT_EQ (info->getTree().getNumProperties(), 0);

    info->setPropertyIfAbsent ("TOOLTIP_STATE", true);
    // The parser gives null for anything that is not XML, so a result proves that the garbage was
    // replaced and not appended to.
    auto xml = juce::parseXML (settingsFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("GLOBAL_INFO"));
    EXPECT_EQ (xml->getStringAttribute ("TOOLTIP_STATE"), "1");
}

// Settings that will not read, met at the first start: they are moved to the one kept copy beside the
// settings before the defaults are written, and the reason is logged.
TEST_F (ZARGlobalInfoTest, AnUnreadableFileIsKeptAsideBeforeTheDefaultsAreWritten)
{
    // One kind of unreadable settings. The bytes are a std::string because they may contain zeros.
    struct Case
    {
        const char* name;
        std::string bytes; // empty: an empty folder in its place
        bool unreadableByMode = false;
    };
    // The UTF-16 text needs its length of 10 spelled out, two bytes of mark and four characters of
    // two bytes each, or it would end at the first zero. The surrogate bytes are not valid UTF-8.
    // The "mode 000" text also repeats an attribute, so it fails to parse even for a user whom
    // file modes do not stop, such as root.
    const Case cases[] = {
        { "repeated attribute", "<GLOBAL_INFO FRAME_RATE_INDEX=\"0\" FRAME_RATE_INDEX=\"1\"/>" },
        { "garbage", "\x01\x02 not { settings" },
        { "newer layout in UTF-16", std::string ("\xff\xfe<\0G\0/\0>\0", 10) },
        { "surrogate", "<GLOBAL_INFO LAST_KNOWN_VERSION=\"\xed\xa0\x80\"/>" },
        { "mode 000", "<GLOBAL_INFO TOOLTIP_STATE=\"0\" A=\"1\" A=\"2\"/>", true },
        { "empty folder", "" },
    };
    for (const auto& c : cases)
    {
        // The fixture clears the files once per test and not per case; a kept copy from the case
        // before would otherwise pass for this one's.
        removeSettings();
        if (c.bytes.empty())
            ASSERT_TRUE (settingsFile.createDirectory());
        else
            ASSERT_TRUE (settingsFile.replaceWithData (c.bytes.data(), c.bytes.size()));
        if (c.unreadableByMode)
            ASSERT_EQ (chmod (settingsFile.getFullPathName().toRawUTF8(), 0), 0);

        // A whole processor is needed here, since an instance alone would not write the defaults.
        const auto logged = logWrittenDuring ([]
                                              { VeloxenAudioProcessor processor; });

        if (c.bytes.empty())
        {
            EXPECT_TRUE (keptFile.isDirectory()) << c.name;
        }
        else
        {
            // The kept copy can still carry mode 000, so it is made readable before its content is
            // compared.
            chmod (keptFile.getFullPathName().toRawUTF8(), 0600);
            juce::MemoryBlock kept;
            EXPECT_TRUE (keptFile.loadFileAsData (kept)) << c.name;
            // The copy must match byte for byte: nothing may be decoded or repaired on the way.
            EXPECT_EQ (kept, juce::MemoryBlock (c.bytes.data(), c.bytes.size())) << c.name;
        }
        EXPECT_TRUE (readSettings().contains ("TOOLTIP_STATE=\"1\"")) << c.name;
        EXPECT_TRUE (logged.contains ("Unreadable global settings file kept as " + keptFile.getFullPathName())) << c.name << logged;
    }
}

// A settings file that is a link is read and written through it: the link stays, its target changes.
TEST_F (ZARGlobalInfoTest, ALinkedFileIsWrittenThroughAndStaysALink)
{
    ASSERT_TRUE (elsewhere.createDirectory());
    const auto target = elsewhere.getChildFile ("my.settings");
    ASSERT_TRUE (target.replaceWithText ("<GLOBAL_INFO FRAME_RATE_INDEX=\"0\"/>"));
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), settingsFile.getFullPathName().toRawUTF8()), 0);

    {
        VeloxenAudioProcessor processor;
        // Index 0 gives 15 frames per second, which shows that the value was read through the
        // link.
        EXPECT_DOUBLE_EQ (processor.getGlobalInfo()->getFrameRate(), 15.0);
    }
    EXPECT_TRUE (settingsFile.isSymbolicLink());
    EXPECT_TRUE (target.loadFileAsString().contains ("TOOLTIP_STATE=\"1\""));
    // The missing defaults are added around the stored index, which stays at 0.
    EXPECT_TRUE (target.loadFileAsString().contains ("FRAME_RATE_INDEX=\"0\""));

    // A target that will not read is kept aside, and the defaults go through the link to a new target.
    ASSERT_TRUE (target.replaceWithText ("garbage"));
    {
        VeloxenAudioProcessor processor;
    }
    EXPECT_TRUE (settingsFile.isSymbolicLink());
    // Here the content moves to the kept copy and the link stays where it is, unlike the device
    // below.
    EXPECT_EQ (keptFile.loadFileAsString(), "garbage");
    EXPECT_TRUE (target.loadFileAsString().contains ("TOOLTIP_STATE=\"1\""));

    // A link to a device is no settings file to write through: the link itself is what is kept aside.
    removeSettings();
    // Reading this device never reaches an end, so it has to be recognised before any attempt to
    // load it.
    ASSERT_EQ (symlink ("/dev/zero", settingsFile.getFullPathName().toRawUTF8()), 0);
    {
        VeloxenAudioProcessor processor;
    }
    EXPECT_FALSE (settingsFile.isSymbolicLink());
    EXPECT_TRUE (readSettings().contains ("TOOLTIP_STATE=\"1\""));
    // The link was moved as it stood and still names the device, while a regular file has taken
    // its place.
    EXPECT_EQ (keptFile.getLinkedTarget(), juce::File ("/dev/zero"));
    EXPECT_TRUE (juce::File ("/dev/zero").exists());
}

// The settings load before the logger makes its folder: the reason reaches the log all the same.
TEST_F (ZARGlobalInfoTest, TheReasonIsLoggedInAFreshFolder)
{
    // The log folder has to be gone before the instance loads. No processor is built here, so the
    // failed load itself has to get its message into a new folder.
    ASSERT_TRUE (ZARLogger::getLogFile().getParentDirectory().deleteRecursively());
    writeSettings ("garbage");

    // The instance is dropped at once; loading is all that this test needs.
    startInstance();

    EXPECT_TRUE (ZARLogger::getLogFile().loadFileAsString().contains ("Failed to parse global.settings file. path=" + settingsFile.getFullPathName()));
}

TEST_F (ZARGlobalInfoTest, AForeignRootIsTakenAsTheSettingsAndWrittenBackUnderItsName)
{
    writeSettings (R"(<OTHER_ROOT CRASH_LOG="1"/>)");
    // The root's name is not checked: its attributes count as settings, and the name is kept when
    // saving so that the file does not change its root.
    auto info = startInstance();
    EXPECT_TRUE ((bool) info->getProperty ("CRASH_LOG", false));

    info->setProperty ("ENABLE_OPEN_GL", true);
    auto xml = juce::parseXML (settingsFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("OTHER_ROOT"));
    EXPECT_EQ (xml->getStringAttribute ("ENABLE_OPEN_GL"), "1");
}

struct FrameRateCase
{
    // Text and not a number, so that a value such as "fast" can be stored.
    const char* storedIndex;
    double expectedRate;
};

void PrintTo (const FrameRateCase& c, std::ostream* os)
{
    *os << "FRAME_RATE_INDEX \"" << c.storedIndex << "\"";
}

class ZARGlobalInfoFrameRate : public ZARGlobalInfoTest,
                               public ::testing::WithParamInterface<FrameRateCase>
{
};

TEST_P (ZARGlobalInfoFrameRate, FollowsTheStoredIndexAndNeverLeavesTheTable)
{
    writeSettings (juce::String ("<GLOBAL_INFO FRAME_RATE_INDEX=\"") + GetParam().storedIndex + "\"/>");
    auto info = startInstance();
    // An index is already stored in each case, so this default must not replace it, not even when
    // the stored value is no number.
    info->setPropertyIfAbsent ("FRAME_RATE_INDEX", 2);

    EXPECT_DOUBLE_EQ (info->getFrameRate(), GetParam().expectedRate);
    // The interval follows from the rate: 15 frames per second give about 66.67 ms.
    EXPECT_DOUBLE_EQ (info->getFrameIntervalMs(), 1000.0 / GetParam().expectedRate);
}

// Indices outside the table go to its nearest end, so 7 gives 60 and -4 gives 15. "fast" converts
// to 0 and so gives 15 as well.
INSTANTIATE_TEST_SUITE_P (StoredIndices, ZARGlobalInfoFrameRate,
                          ::testing::Values (FrameRateCase { "0", 15.0 }, FrameRateCase { "1", 30.0 }, FrameRateCase { "2", 60.0 },
                                             FrameRateCase { "7", 60.0 }, FrameRateCase { "-4", 15.0 }, FrameRateCase { "fast", 15.0 }));

TEST_F (ZARGlobalInfoTest, FrameRateFollowsEveryChangeOfTheIndex)
{
    auto info = startInstance();
    // With no index stored at all the rate is still 60.
    EXPECT_DOUBLE_EQ (info->getFrameRate(), 60.0);

    info->setProperty ("FRAME_RATE_INDEX", 1);
    EXPECT_DOUBLE_EQ (info->getFrameRate(), 30.0);

    // Written straight to the tree, past setProperty: the rate has to follow the tree itself and
    // not just the setter.
    info->getTree().setProperty ("FRAME_RATE_INDEX", 0, nullptr);
    EXPECT_DOUBLE_EQ (info->getFrameRate(), 15.0);
    EXPECT_NEAR (info->getFrameIntervalMs(), 66.6667, 1.0e-3);

    // Beyond the table again, so the last entry applies.
    info->setProperty ("FRAME_RATE_INDEX", 12);
    EXPECT_DOUBLE_EQ (info->getFrameRate(), 60.0);
}

TEST_F (ZARGlobalInfoTest, DeveloperFeaturesAreShutOutsideDeveloperMode)
{
    // The feature is switched on in the file but the mode attribute is missing, so every question
    // about it is answered with false.
    writeSettings (R"(<GLOBAL_INFO><DEV_FEATURES_VALUE_TREE PROCESSOR_PROFILING="1"/></GLOBAL_INFO>)");
    auto info = startInstance();
    markFileUnwritten();

    EXPECT_FALSE (info->isDevFeaturesMode());
    EXPECT_FALSE (info->hasDevFeature ("PROCESSOR_PROFILING"));
    EXPECT_FALSE (info->getDevFeature ("PROCESSOR_PROFILING"));
    // Outside the mode a setter changes nothing in memory and saves nothing.
    info->setDevFeature ("PLAY_STANDALONE_TEST_SAMPLE", true);
    EXPECT_FALSE (info->hasDevFeature ("PLAY_STANDALONE_TEST_SAMPLE"));
    EXPECT_TRUE (fileIsUnwritten());
}

TEST_F (ZARGlobalInfoTest, DeveloperModeIsReadOnceAndItsChildReachesTheFileWithTheNextSave)
{
    writeSettings (R"(<GLOBAL_INFO DEV_FEATURES_MODE="1"/>)");
    auto info = startInstance();

    EXPECT_TRUE (info->isDevFeaturesMode());
    // Loading adds the child in memory only; the file gets it with the first save for another
    // reason.
    EXPECT_TRUE (info->getTree().getChildWithName ("DEV_FEATURES_VALUE_TREE").isValid());
    EXPECT_FALSE (readSettings().contains ("DEV_FEATURES_VALUE_TREE"));
    EXPECT_FALSE (info->hasDevFeature ("PROCESSOR_PROFILING"));

    info->setDevFeature ("PROCESSOR_PROFILING", true);
    EXPECT_TRUE (info->getDevFeature ("PROCESSOR_PROFILING"));
    auto xml = juce::parseXML (settingsFile);
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("DEV_FEATURES_VALUE_TREE"), nullptr);
    EXPECT_EQ (xml->getChildByName ("DEV_FEATURES_VALUE_TREE")->getStringAttribute ("PROCESSOR_PROFILING"), "1");

    markFileUnwritten();
    // Same value again: developer features follow the same rule as properties and are not saved
    // without a change.
    info->setDevFeature ("PROCESSOR_PROFILING", true);
    EXPECT_TRUE (fileIsUnwritten());

    // The mode was fixed when the settings loaded. Clearing the property changes the stored value
    // but not this running instance.
    info->setProperty ("DEV_FEATURES_MODE", false);
    EXPECT_TRUE (info->isDevFeaturesMode());
    EXPECT_TRUE (info->getDevFeature ("PROCESSOR_PROFILING"));
}

TEST_F (ZARGlobalInfoTest, InstancesRunningSideBySideKeepEachOthersKeys)
{
    writeSettings (R"(<GLOBAL_INFO TOOLTIP_STATE="1" CRASH_LOG="0"/>)");
    auto first = startInstance();
    auto second = startInstance();

    // The second instance still holds TOOLTIP_STATE as 1 in memory. Were its later saves to write
    // its whole tree, they would undo this change and lose LAST_KNOWN_VERSION, so a save has to
    // bring only its own changes into the file's present content.
    first->setProperty ("TOOLTIP_STATE", false);
    first->setProperty ("LAST_KNOWN_VERSION", "2.0.1");
    second->setProperty ("CRASH_LOG", true);
    second->setProperty ("NODE_STOP_RESET", false);

    auto xml = juce::parseXML (settingsFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("TOOLTIP_STATE"), "0");
    EXPECT_EQ (xml->getStringAttribute ("LAST_KNOWN_VERSION"), "2.0.1");
    EXPECT_EQ (xml->getStringAttribute ("CRASH_LOG"), "1");
    EXPECT_EQ (xml->getStringAttribute ("NODE_STOP_RESET"), "0");
    EXPECT_TRUE (readSettings().contains ("\r\n")); // still the framework's layout

    // Each instance still runs on what it read at its start.
    EXPECT_EQ ((bool) second->getProperty ("TOOLTIP_STATE", {}), true);
}

TEST_F (ZARGlobalInfoTest, WritesFromAPoolThreadAndTheMessageThreadDoNotCollide)
{
    // Both threads save to the same file through one instance, each to its own key. A save that
    // lost the other thread's key, or two that mixed their output, would show in the final file.
    auto info = startInstance();
    constexpr int rounds = 200;

    std::thread updateFlow ([&]
                            {
                                for (int i = 0; i < rounds; ++i)
                                {
                                    info->setProperty ("LAST_KNOWN_VERSION", "1.0." + juce::String (i));
                                    // Only the simultaneous read matters here, so its answer is
                                    // dropped.
                                    juce::ignoreUnused (info->isPointingToStaging());
                                } });
    for (int i = 0; i < rounds; ++i)
        info->setProperty ("FRAME_RATE_INDEX", i % 3);
    // The file is read after both loops are done; before this point the last write could still be
    // on its way.
    updateFlow.join();

    auto xml = juce::parseXML (settingsFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("LAST_KNOWN_VERSION"), "1.0." + juce::String (rounds - 1));
    // The last round is 199, and 199 % 3 is 1, which stands for 30 frames per second.
    EXPECT_EQ (xml->getIntAttribute ("FRAME_RATE_INDEX"), (rounds - 1) % 3);
    EXPECT_DOUBLE_EQ (info->getFrameRate(), 30.0);
}
