/*
 * Puts a table of hostile documents, a FIFO and a link to /dev/zero where the plug-in reads
 * sub-presets, presets and settings, and loads them through a prepared processor. After a load,
 * checkAfterLoad renders, saves and restores, so that damage which shows only later is found too.
 * The preset and sub-preset tests keep one processor for the whole table, so each document meets
 * the state left by those before it; the settings test constructs a new processor for each. The
 * last test lists folders whose links lead back into themselves.
 */
#include "core/ZARFolders.h"
#include "core/ZARGlobalInfo.h"
#include "core/ZARXmlReader.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "plugin/ZARStateChunk.h"
#include "reliability/ReliabilityHarness.h"
#include "state/ZARPackActions.h"
#include "state/ZARPresetActions.h"
#include "state/ZARSubPresetActions.h"
#include "support/HostedPlugin.h"
#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Preset, sub-preset and settings files shared by someone: each hostile document, and files that are no
// regular files at all, through the loaders of a real processor. Each load ends (or is refused) in
// bounded time, every parameter stays in range, the audio stays finite and audible, and the state saved
// afterwards loads again.
namespace
{
// A hang guard, not a speed goal: the reproducers took from 2 to 60 seconds, or never ended.
constexpr double fileLoadBoundMs = 10000.0;
constexpr int hostileFilesBlockSize = 256;
// The node that sub-presets are loaded into and whose state is compared before and after a load.
constexpr int effectNodeId = 3;

double fileMillisecondsFor (const std::function<void()>& load)
{
    // The load runs on the calling thread and is measured once it returns; the bound is compared
    // afterwards and does not interrupt a load.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    load();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// Special files beside the documents: a FIFO blocks a plain read, /dev/zero never ends.
enum class Special
{
    fifo,
    devZero
};

bool makeSpecial (const juce::File& file, Special kind)
{
    // mkfifo and symlink both fail when the path already exists, so an earlier file has to go
    // first.
    file.deleteFile();
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would wait without
    // end.
    if (kind == Special::fifo)
        return mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    return symlink ("/dev/zero", file.getFullPathName().toRawUTF8()) == 0;
}

const char* fileCaseName (Special kind)
{
    return kind == Special::fifo ? "Fifo" : "DevZero";
}

class ReliabilityHostileFiles : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // TearDown also runs when an ASSERT has left the test body early, so leftovers in these
        // folders do not reach the next test.
        ZARFolders::getSubPresetFolder ("Veloxen").deleteRecursively();
        ZARFolders::getPresetsFolder().getChildFile ("Shared").deleteRecursively();
    }

    // What every load must leave: parameters in range, finite and audible output, a save that loads.
    static void checkAfterLoad (VeloxenAudioProcessor& processor, const juce::String& name)
    {
        // The processor comes in as an argument because the settings test checks instances it
        // constructs itself, not the fixture's member.
        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << name << ": " << parameter->getName (64) << " is " << value;
        }

        juce::AudioBuffer<float> buffer (2, hostileFilesBlockSize);
        juce::MidiBuffer midi;
        juce::Random random (5);
        // This count adds up over all blocks tried. A block with non-finite samples followed by a
        // good one would satisfy the sound check, but still fails the comparison with 0 below.
        long nonFinite = 0;
        EXPECT_TRUE (HostedPlugin::producesSoundWithin (5000, [&]
                                                        {
                                                            Reliability::fillNoise (buffer, random);
                                                            Reliability::processCounted (processor, buffer, midi);
                                                            // A new report per block makes the peak that of this
                                                            // block alone.
                                                            Reliability::OutputReport report;
                                                            report.add (buffer, hostileFilesBlockSize);
                                                            nonFinite += report.nonFinite;
                                                            return report.nonFinite == 0 && report.peak > 0.0f; }))
            << name << ": no sound after the load";
        EXPECT_EQ (nonFinite, 0) << name;

        const auto saved = ZAROfflineRender::stateOf (processor);
        juce::String error;
        // setStateInformation returns nothing, so the saved bytes are parsed separately first,
        // which also yields the reason if they are refused.
        EXPECT_NE (ZARStateChunk::parse (saved.getData(), (int) saved.getSize(), error), nullptr) << name << ": the saved state is refused: " << error;

        // And a new instance takes it: the node's state arrives whole (a state saved without the bypass
        // switch gains its default).
        auto reopened = ZAROfflineRender::makeProcessor();
        reopened->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto withoutBypass = [] (VeloxenAudioProcessor& p)
        {
            // A ValueTree refers to shared data. Without createCopy, removing the property would
            // change the live node of the processor under test.
            auto state = p.getAudioGraphManager()->getProcessorNode (effectNodeId)->getState().createCopy();
            state.removeProperty ("Bypassed", nullptr);
            return state;
        };
        // isEquivalentTo compares properties and children by content, so two separate trees can
        // match. The property is removed from both sides, so its presence on only one of them does
        // not matter.
        EXPECT_TRUE (withoutBypass (*reopened).isEquivalentTo (withoutBypass (processor))) << name;
    }

    static juce::String nodeStateText (VeloxenAudioProcessor& processor)
    {
        // Text serves as a snapshot: a ValueTree taken before the load would refer to the live
        // state and could follow the very change it is meant to reveal.
        return processor.getAudioGraphManager()->getProcessorNode (effectNodeId)->getState().toXmlString (juce::XmlElement::TextFormat().singleLine());
    }

    void loadSubPreset (const juce::File& file)
    {
        // The standard load function is made for effectNodeId, the same node nodeStateText reads,
        // so a load that takes effect shows up in that text.
        auto* actions = processor->getPresetManager()->getSubPresetActions();
        actions->loadSubPresetFile (file.getFullPathName(), actions->getStandardSubPresetLoadFunction (effectNodeId), "Shared", true);
    }

    void loadPreset (const juce::File& file)
    {
        processor->getPresetManager()->getPresetActions()->loadDiskBasedPresetFile (file.getFullPathName(), "Shared");
    }

    // GoogleTest constructs the fixture anew for each test, so every test starts with its own
    // processor, and that processor still exists while TearDown runs.
    std::unique_ptr<VeloxenAudioProcessor> processor = Reliability::makePrepared (48000.0, hostileFilesBlockSize);
};
} // namespace

TEST_F (ReliabilityHostileFiles, SubPresetsFromAnyone)
{
    const HostileDocuments::Shape shape { "ZARVeloxenNode", true };
    const auto folder = ZARFolders::getUserSubPresetFolder ("Veloxen");
    for (const auto& document : HostileDocuments::table())
    {
        // Documents marked this way are used only in the preset test, which runs the whole table.
        if (document.wholeStateOnly)
            continue;
        const auto file = folder.getChildFile (juce::String (document.name) + ".xml");
        ASSERT_TRUE (file.replaceWithText (document.text (shape)));
        // Taken anew for each document, since the processor still holds what the last accepted one
        // set.
        const auto before = nodeStateText (*processor);

        EXPECT_LT (fileMillisecondsFor ([&]
                                        { loadSubPreset (file); }),
                   fileLoadBoundMs)
            << document.name;
        // An accepted document has to change the node, so a new table entry must differ from the
        // state its predecessors leave, not only from the defaults. A refused one must leave the
        // node exactly as it was.
        if (document.accepted)
            EXPECT_NE (nodeStateText (*processor), before) << document.name;
        else
            EXPECT_EQ (nodeStateText (*processor), before) << document.name;
        checkAfterLoad (*processor, document.name);
    }

    for (const auto kind : { Special::fifo, Special::devZero })
    {
        const auto file = folder.getChildFile ("x.xml");
        ASSERT_TRUE (makeSpecial (file, kind));
        EXPECT_LT (fileMillisecondsFor ([&]
                                        { loadSubPreset (file); }),
                   fileLoadBoundMs)
            << fileCaseName (kind);
        checkAfterLoad (*processor, fileCaseName (kind));
        file.deleteFile();
    }
}

TEST_F (ReliabilityHostileFiles, PresetsFromAnyone)
{
    const HostileDocuments::Shape shape { "Veloxen", false };
    const auto folder = ZARFolders::getPresetsFolder().getChildFile ("Shared");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& document : HostileDocuments::table())
    {
        const auto file = folder.getChildFile (juce::String (document.name) + ".xml");
        ASSERT_TRUE (file.replaceWithText (document.text (shape)));
        const auto before = nodeStateText (*processor);

        EXPECT_LT (fileMillisecondsFor ([&]
                                        { loadPreset (file); }),
                   fileLoadBoundMs)
            << document.name;
        // Only refusals are compared here; an accepted preset is not required to change this
        // node's state.
        if (! document.accepted)
        {
            EXPECT_EQ (nodeStateText (*processor), before) << document.name;
        }
        checkAfterLoad (*processor, document.name);
    }

    // Something that is XML but no preset (here a sub-preset) leaves the connections, and the sound.
    const auto subPreset = folder.getChildFile ("NotAPreset.xml");
    ASSERT_TRUE (subPreset.replaceWithText (HostileDocuments::Shape { "ZARVeloxenNode", true }.withNodeState ({}, {})));
    // Counted before the load, so that a file with the wrong root element can be shown to leave
    // the graph's connections in place; the check that follows also needs sound to come through
    // them.
    const auto connections = processor->getAudioGraphManager()->getGraphState ("Connections").getNumChildren();
    loadPreset (subPreset);
    EXPECT_EQ (processor->getAudioGraphManager()->getGraphState ("Connections").getNumChildren(), connections);
    checkAfterLoad (*processor, "NotAPreset");

    for (const auto kind : { Special::fifo, Special::devZero })
    {
        const auto file = folder.getChildFile ("x.xml");
        ASSERT_TRUE (makeSpecial (file, kind));
        EXPECT_LT (fileMillisecondsFor ([&]
                                        { loadPreset (file); }),
                   fileLoadBoundMs)
            << fileCaseName (kind);
        checkAfterLoad (*processor, fileCaseName (kind));
        file.deleteFile();
    }
}

// A damaged settings file or favourites list is met by every instance at construction.
TEST_F (ReliabilityHostileFiles, SettingsAndFavoritesFromAnyone)
{
    const auto settings = ZARFolders::getProductFile ("global.settings");
    const auto favorites = ZARFolders::getProductFile ("Favorites");
    // Read before the first document overwrites the file, so that the end of the test can put the
    // text back.
    const auto keptSettings = settings.loadFileAsString();

    const auto constructAndCheck = [] (const juce::String& name)
    {
        // Declared outside the timed lambda, so that construction is what gets measured while the
        // instance lives on for the checks.
        std::unique_ptr<VeloxenAudioProcessor> instance;
        EXPECT_LT (fileMillisecondsFor ([&]
                                        { instance = Reliability::makePrepared (48000.0, hostileFilesBlockSize); }),
                   fileLoadBoundMs)
            << name;
        checkAfterLoad (*instance, name);
    };

    // What will not read is kept aside whole before the defaults replace it.
    const auto kept = settings.getSiblingFile (ZARGlobalInfo::keptSettingsFileName);
    const HostileDocuments::Shape shape { "GLOBAL_INFO", true };
    for (const auto& document : HostileDocuments::table())
    {
        if (document.wholeStateOnly)
            continue;
        // Removed for each document, so that a kept file found after construction was written for
        // this one and not for an earlier one.
        kept.deleteFile();
        const auto text = document.text (shape);
        ASSERT_TRUE (settings.replaceWithText (text));
        juce::String error;
        // Readability is decided with the parser and the keptPartLimits, not with the table's
        // accepted flag. Only text that fails this parse has to turn up in the kept file.
        const bool reads = ZARXmlReader::parse (text, ZARXmlReader::keptPartLimits, error) != nullptr;

        constructAndCheck (juce::String ("settings ") + document.name);

        if (! reads)
        {
            EXPECT_EQ (kept.loadFileAsString(), text) << document.name;
        }
        // Holds in both cases: readable settings must still parse after construction, and
        // unreadable ones must have been replaced by something that does.
        EXPECT_NE (ZARXmlReader::parseFile (settings, ZARXmlReader::keptPartLimits, error), nullptr) << document.name << ": " << error;
    }
    kept.deleteFile();

    for (const auto kind : { Special::fifo, Special::devZero })
    {
        // Both files are special at the same time, so a single construction has to get past the
        // two of them.
        ASSERT_TRUE (makeSpecial (settings, kind));
        ASSERT_TRUE (makeSpecial (favorites, kind));
        constructAndCheck (juce::String ("settings and favourites ") + fileCaseName (kind));
        favorites.deleteFile();
        // The special files have to be gone before the original settings text is written back
        // after the loop.
        settings.deleteFile();
    }

    settings.replaceWithText (keptSettings);
}

// Links to "." in a category folder: listing and stepping see each file once, and end.
TEST_F (ReliabilityHostileFiles, LoopingFolderLinksAreWalkedOnce)
{
    const auto user = ZARFolders::getUserSubPresetFolder ("Veloxen");
    ASSERT_TRUE (user.getChildFile ("a.xml").replaceWithText ("<ZARVeloxenNode/>"));
    // Two links to the same folder make a walk that follows them double its paths at each level:
    // 20 levels deep there would be 2^20 = 1048576 of them. A single link would only add one path
    // per level.
    ASSERT_EQ (symlink (".", user.getChildFile ("loop1").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (".", user.getChildFile ("loop2").getFullPathName().toRawUTF8()), 0);
    // This link leads to the parent, from which the same folder can be entered again, so a walk
    // that only watches for links to "." would still go round.
    ASSERT_EQ (symlink ("..", user.getChildFile ("up").getFullPathName().toRawUTF8()), 0);

    juce::StringArray files;
    EXPECT_LT (fileMillisecondsFor ([&]
                                    { files = processor->getPresetManager()->getSubPresetActions()->getSubPresetFiles ("Veloxen"); }),
               fileLoadBoundMs);
    // The whole list is compared, so a second entry for the same file, such as loop1/a.xml, fails
    // as surely as a missing one.
    EXPECT_EQ (files, juce::StringArray (user.getChildFile ("a.xml").getFullPathName()));

    const auto pack = ZARFolders::getPresetsFolder().getChildFile ("Shared");
    ASSERT_TRUE (pack.getChildFile ("Bright").createDirectory());
    ASSERT_TRUE (pack.getChildFile ("Bright/p.xml").replaceWithText ("<Veloxen/>"));
    ASSERT_EQ (symlink (".", pack.getChildFile ("Bright/loop1").getFullPathName().toRawUTF8()), 0);
    // This link points at the pack folder, so a walk could come back into Bright through it and
    // list p.xml again under a longer path.
    ASSERT_EQ (symlink ("..", pack.getChildFile ("Bright/loop2").getFullPathName().toRawUTF8()), 0);

    juce::Array<ZARPresetPack> packs;
    EXPECT_LT (fileMillisecondsFor ([&]
                                    { packs = ZARPackActions (processor.get()).getPacks(); }),
               fileLoadBoundMs);
    // Other packs may be present in the presets folder, so only the one built here is compared.
    for (const auto& each : packs)
        if (each.name == "Shared")
        {
            EXPECT_EQ (each.presets, juce::StringArray (pack.getChildFile ("Bright/p.xml").getFullPathName()));
        }
}
