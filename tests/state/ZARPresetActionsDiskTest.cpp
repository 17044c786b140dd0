/*
 * Drives preset loading from real files through a live processor: the random choice, a missing
 * file, broken XML, an oversized node state, and names the host state cannot hold. Tests write
 * files under the presets folder, start a load, and then read the loaded-preset record, the issue
 * queue and the log. Load failures are reported by a posted message, so the message loop has to
 * run before the issue queue is read. The presets folder is shared on disk, so the fixture empties
 * it before and after each test.
 */
#include "constants/ZARConstants.h"
#include "core/ZARFolders.h"
#include "core/ZARLogger.h"
#include "core/ZARXmlReader.h"
#include "state/ZARPresetActions.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "plugin/ZARStateChunk.h"
#include "state/ZARPackActions.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "support/LogTail.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
class ZARPresetActionsDiskTest : public ::testing::Test
{
protected:
    void SetUp() override { clearPresets(); }
    void TearDown() override { clearPresets(); }

    // Removes the children, with whatever they contain, and keeps the presets folder itself. The
    // search is not recursive because deleteRecursively() already takes care of the nested levels.
    static void clearPresets()
    {
        for (const auto& child : ZARFolders::getPresetsFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
            child.deleteRecursively();
    }

    // These accessors go through the processor pointer on each call, so none of them may be used
    // once a test has reset it.
    ZARPresetActions& actions() { return *processor->getPresetManager()->getPresetActions(); }
    ZARLoadedPresetInfo& loaded() { return *processor->getPresetManager()->getLoadedPresetInfo(); }
    // Returned by value, so a result held by a test does not grow; call it again after running the
    // message loop.
    ZARActionableIssueManagerInterface::IssueQueue issues() { return processor->getActionableIssueManager()->getIssues(); }

    // A real preset of this instance, with the given uid in its "Meta".
    juce::File writePreset (const juce::String& relativePath, const juce::String& uid = "uid-1")
    {
        juce::ValueTree preset;
        actions().createPresetState (preset);
        // A ValueTree is a handle to shared data, so setting the property on the returned child
        // changes the preset itself.
        preset.getChildWithName ("Meta").setProperty ("UUID", uid, nullptr);
        const auto file = ZARFolders::getPresetsFolder().getChildFile (relativePath);
        // The pack and its nested folders must exist before the text can be written.
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (preset.toXmlString()));
        return file;
    }

    // Held by pointer so that a test can destroy the instance while a message is still waiting.
    std::unique_ptr<VeloxenAudioProcessor> processor = std::make_unique<VeloxenAudioProcessor>();
};
} // namespace

TEST_F (ZARPresetActionsDiskTest, RandomPresetNeverPicksTheDefaultOrTheLoadedOne)
{
    // With this file alone there is no candidate, so the call must leave the record as it was and
    // "Init" survives.
    writePreset ("User/Default.xml");
    loaded().name = "Init";
    actions().loadRandomPreset();
    EXPECT_EQ (loaded().name, "Init") << "only a default preset: nothing to choose";

    // Default presets are skipped whatever the case of name or extension. Where the file system
    // ignores case, these two lines write the same file and the expectations still hold.
    writePreset ("Factory/default.XML");
    writePreset ("Factory/DEFAULT.xml");
    writePreset ("Factory/bright.xml");
    // Shares its name with "Factory/bright.xml" apart from case. While "Bright" is loaded both are
    // ruled out, whatever their folder, which leaves Dusty as the one candidate.
    writePreset ("Second/Deep/Bright.xml");
    // The pack comes from the top folder, cut at its dot: "Lo.Fi" is reported as "Lo", and the
    // folders "Deep" and "Deeper" play no part.
    writePreset ("Lo.Fi/Deep/Deeper/Dusty.xml", "uid-dusty");

    LogTail tail;
    // The choice is random, so a single pass could succeed by luck.
    for (int i = 0; i < 12; ++i)
    {
        // Each load changes the name to "Dusty". Without this reset the next round would exclude
        // Dusty and could choose a Bright preset instead.
        loaded().name = "Bright";
        actions().loadRandomPreset();
        EXPECT_EQ (loaded().name, "Dusty") << "the one candidate is always chosen";
        EXPECT_EQ (loaded().pack, "Lo");
        EXPECT_EQ (loaded().uid, "uid-dusty");
    }
    EXPECT_TRUE (tail.text().contains ("Loading disk preset: Dusty pack=Lo"));

    writePreset ("Second/Other.xml");
    juce::StringArray chosen;
    // If both candidates are equally likely, 40 draws miss one of them about once in 2^39 runs.
    for (int i = 0; i < 40; ++i)
    {
        loaded().name = "Bright";
        actions().loadRandomPreset();
        chosen.addIfNotAlreadyThere (loaded().name);
    }
    // Names were added in the order they were drawn, so they are sorted before the comparison.
    chosen.sort (false);
    EXPECT_EQ (chosen, (juce::StringArray { "Dusty", "Other" }));
}

TEST_F (ZARPresetActionsDiskTest, MissingFileIsReportedAfterTheCallReturns)
{
    const auto path = ZARFolders::getPresetsFolder().getChildFile ("Gone/Vanished.xml").getFullPathName();
    LogTail tail;
    loaded().name = "Kept";
    actions().loadDiskBasedPresetFile (path, "Gone");
    // The call only posts its report. Until the message loop runs, the queue stays empty and the
    // record is untouched.
    EXPECT_TRUE (issues().empty());
    EXPECT_EQ (loaded().name, "Kept");

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    const auto queued = issues();
    ASSERT_EQ (queued.size(), 1u);
    EXPECT_EQ (queued[0]->getTitle(), "Unable to locate preset file");
    EXPECT_EQ (queued[0]->getDescription(), "\"Vanished.xml\"");
    EXPECT_EQ (queued[0]->getPrompt(), "Please check if preset exists and try again.");
    EXPECT_EQ (processor->getActionableIssueManager()->getCurrentIssue(), queued[0]);
    EXPECT_TRUE (tail.text().contains ("Preset file not found: " + path));
    EXPECT_TRUE (tail.text().contains ("WARN"));
}

TEST_F (ZARPresetActionsDiskTest, UnparsableFileOffersToRevealIt)
{
    const auto file = ZARFolders::getPresetsFolder().getChildFile ("Broken/Half.xml");
    file.getParentDirectory().createDirectory();
    // The text stops inside an opening tag, so the file exists but is not well-formed XML. This
    // takes the parse failure path instead of the missing file path.
    file.replaceWithText ("<Veloxen><Meta UUID=\"x\"");

    LogTail tail;
    loaded().name = "Kept";
    actions().loadDiskBasedPresetFile (file.getFullPathName(), "Broken");
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (loaded().name, "Kept");

    const auto queued = issues();
    ASSERT_EQ (queued.size(), 1u);
    EXPECT_EQ (queued[0]->getTitle(), "Error loading preset");
    EXPECT_EQ (queued[0]->getDescription(), "\"Half.xml\" may be corrupted or an unsupported format.");
    EXPECT_EQ (queued[0]->getPrompt(), "Would you like to reveal the file?");
    const auto buttons = queued[0]->getButtonDescriptions();
    ASSERT_EQ (buttons.size(), 2u);
    EXPECT_EQ (buttons[0].label, "Yes");
    EXPECT_EQ (buttons[1].label, "No");
    EXPECT_TRUE (buttons[1].action()) << "No does nothing but remove the issue";
    EXPECT_TRUE (tail.text().contains ("Failed to parse disk preset: " + file.getFullPathName()));
}

// A preset the reader takes but whose node state is too large to keep is refused the same way, not in silence.
TEST_F (ZARPresetActionsDiskTest, PresetWithANodeStateTooLargeToKeepOffersToRevealIt)
{
    juce::ValueTree preset;
    actions().createPresetState (preset);
    // A handle into the preset, so the child appended below ends up in the text that is written.
    auto nodeStates = preset.getChildWithName ("App_State").getChildWithName (ZARStateSectionNames[0]); // the nodes' own states
    // Without a node state to append to, the preset would stay ordinary and the test would prove
    // nothing.
    ASSERT_GT (nodeStates.getNumChildren(), 0);
    juce::ValueTree crowded ("Crowded");
    // Counting from 0 up to and including the limit gives one attribute more than the limit
    // allows, the smallest excess that must be refused.
    for (int i = 0; i < ZARXmlReader::keptPartLimits.maximumAttributesPerElement + 1; ++i)
        crowded.setProperty ("a" + juce::String (i), i, nullptr);
    nodeStates.getChild (0).appendChild (crowded, nullptr);
    const auto file = ZARFolders::getPresetsFolder().getChildFile ("Big/Crowded.xml");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (preset.toXmlString()));

    LogTail tail;
    loaded().name = "Kept";
    actions().loadDiskBasedPresetFile (file.getFullPathName(), "Big");
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (loaded().name, "Kept");

    const auto queued = issues();
    ASSERT_EQ (queued.size(), 1u);
    EXPECT_EQ (queued[0]->getTitle(), "Error loading preset");
    EXPECT_EQ (queued[0]->getDescription(), "\"Crowded.xml\" may be corrupted or an unsupported format.");
    EXPECT_TRUE (tail.text().contains ("is too large"));
}

// The file system allows names that no document of ours can hold (here a UTF-16 surrogate written as
// UTF-8): the preset's path, name and pack are saved with the host's state, so such a preset is refused
// rather than leaving a state our own load refuses.
TEST_F (ZARPresetActionsDiskTest, PresetWhoseNameOrPackCannotBeSavedIsRefused)
{
    const auto surrogate = juce::String::fromUTF8 ("\xed\xa0\x80");
    // The unsaveable character sits in the file name, then in the pack, then in a nested folder.
    // In the third case name and pack are both fine and only the full path holds it.
    for (const auto& relativePath : { "Pack/Name" + surrogate + ".xml", "Pack" + surrogate + "/Name.xml", "Pack/Deep" + surrogate + "/Name.xml" })
    {
        // Removes the file of the round before, so the listing below finds exactly one pack with
        // one preset.
        clearPresets();
        writePreset (relativePath);
        const auto packs = ZARPackActions (processor.get()).getPacks();
        ASSERT_EQ (packs.size(), 1) << relativePath;
        ASSERT_EQ (packs[0].presets.size(), 1) << relativePath;

        LogTail tail;
        loaded().name = "Kept";
        // Loads the path and pack name as the pack listing returns them, so the test takes names
        // that really came back from the disk.
        actions().loadDiskBasedPresetFile (packs[0].presets[0], packs[0].name);
        ASSERT_TRUE (MessageLoop::runPostedMessages());
        EXPECT_EQ (loaded().name, "Kept") << relativePath;
        EXPECT_TRUE (tail.text().contains ("cannot be saved with the state")) << relativePath;
        const auto queued = issues();
        ASSERT_FALSE (queued.empty());
        // The processor is shared by all rounds and the queue is not emptied between them, so only
        // the newest issue is checked.
        EXPECT_EQ (queued.back()->getTitle(), "Error loading preset");

        juce::MemoryBlock saved;
        // After the refusal the instance must still produce a state that its own parser accepts. A
        // record holding the bad name would make this parse return null.
        processor->getStateInformation (saved);
        juce::String error;
        EXPECT_NE (ZARStateChunk::parse (saved.getData(), (int) saved.getSize(), error), nullptr) << relativePath << ": " << error;
    }
}

TEST_F (ZARPresetActionsDiskTest, QueuedIssueOutlivedByNothingWhenTheInstanceIsGone)
{
    // The missing file report is now posted but not delivered. Destroying the processor before the
    // loop runs means the waiting message must cope without its instance.
    actions().loadDiskBasedPresetFile ("/nowhere/at/all.xml", "None");
    processor.reset();
    EXPECT_TRUE (MessageLoop::runPostedMessages());
}
