/*
 * Checks the preset tree built from a live processor and what loading such a tree does to
 * parameters, node state, connections, global properties and the loaded-preset record. Most tests
 * save, change the live values, load the saved or edited tree and compare. A load passes a version
 * gate first, then posts its started, validations and finished messages, and applies node state
 * before parameters. The restoring flag separates a host restore from a user load: a restore
 * ignores locks and does not notify the host.
 */
#include "constants/ZARConstants.h"
#include "core/ZARGlobalProperties.h"
#include "core/ZARMessageListener.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "state/ZARPresetActions.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/HostNotifications.h"
#include "services/ZARActionableIssueManagerInterface.h"

#include <gtest/gtest.h>

namespace
{
const juce::StringArray loadMessages { "PRESET_LOAD_STARTED", "PERFORM_PRESET_LOAD_STATE_VALIDATIONS", "PRESET_LOAD_FINISHED" };

// Records the load messages in arrival order, with value 1 and the loaded-preset version at that moment.
struct LoadMessageLog : ZARMessageListener
{
    // The processor must outlive the log, because the callback captures its pointer. The callback
    // is set before the log registers for the three ids, so no message can arrive without one.
    explicit LoadMessageLog (ZARProcessorInterface* processor)
        : ZARMessageListener (processor)
    {
        messageCallback = [this, processor] (const ZARMessage* message)
        {
            // The version is read when the message arrives, which shows how far the load has got
            // with the record. A message without a value leaves two spaces in a row between id and
            // version.
            entries.add (message->id + " " + message->arg1.toString() + " "
                         + processor->getPresetManager()->getLoadedPreset().version);
        };
        for (const auto& id : loadMessages)
        {
            processor->getMessageManager()->addListener (id, this);
            addListenedMessage (id);
        }
    }

    juce::StringArray entries;
};

class ZARPresetActionsTest : public ::testing::Test
{
protected:
    ZARParameter& parameterAt (int index) { return *processor.getParameterManager()->getParameter (index); }
    ZARPresetActions& actions() { return *presets->getPresetActions(); }
    ZARGlobalProperties& global() { return *processor.getGlobalProperties(); }
    // Returns the live state by reference, so writing through it changes the node at once.
    juce::ValueTree& nodeState() { return processor.getAudioGraphManager()->getProcessorNode (3)->getState(); }

    juce::ValueTree save()
    {
        juce::ValueTree preset;
        actions().createPresetState (preset);
        return preset;
    }

    static juce::ValueTree withVersion (juce::ValueTree preset, const juce::var& version)
    {
        // Copies of a ValueTree share their data. Without this deep copy the edit would also
        // change the caller's preset, which tests reuse for several cases.
        preset = preset.createCopy();
        // A void version drops the whole "Meta" child, not just its VERSION property; such a
        // preset is then read as version "0.0.0".
        if (version.isVoid())
            preset.removeChild (preset.getChildWithName ("Meta"), nullptr);
        else
            preset.getChildWithName ("Meta").setProperty ("VERSION", version, nullptr);
        return preset;
    }

    // A void value removes the property, which stands for a preset that lacks it. Other values are
    // written unchecked, so out-of-range ones reach the load.
    static juce::ValueTree withGlobalProperties (juce::ValueTree preset, juce::var oversampling, juce::var blockSize)
    {
        preset = preset.createCopy();
        // A handle into the copy made above, so the changes below land in the returned preset.
        auto global = preset.getChildWithName ("App_State").getChildWithName ("Global_Properties");
        for (const auto& [key, value] : { std::pair { "OversamplingFactor", oversampling }, std::pair { "InternalBlockSize", blockSize } })
            if (value.isVoid())
                global.removeProperty (key, nullptr);
            else
                global.setProperty (key, value, nullptr);
        return preset;
    }

    // Pass false for a user load and true for a host restore. Path, name, uid and pack are fixed,
    // so tests can look for them in the record afterwards.
    void load (const juce::ValueTree& preset, bool restoring = false)
    {
        actions().loadPresetState (preset, restoring, "/presets/Wide.xml", "Wide", "uid-7", "Factory");
    }

    VeloxenAudioProcessor processor;
    // Initialised from the processor, so it has to stay declared after it.
    ZARPresetManagerInterface* presets = processor.getPresetManager();

    // Positions in the parameter manager's list. Tests depend on this order through parameterAt().
    static constexpr int dryWet = 2, numVoices = 3;
};
} // namespace

TEST_F (ZARPresetActionsTest, TreeHoldsMetaAndTheSixSectionsInWriterOrder)
{
    const auto preset = save();
    EXPECT_EQ (preset.getType().toString(), "Veloxen");
    ASSERT_EQ (preset.getNumChildren(), 2);

    const auto meta = preset.getChild (0);
    EXPECT_EQ (meta.getType().toString(), "Meta");
    // "NA" is written while no preset has been loaded.
    EXPECT_EQ (meta["UUID"].toString(), "NA");
    EXPECT_EQ (meta["PRODUCT_ID"].toString(), "veloxen");
    EXPECT_EQ (meta["VERSION"].toString(), "1.0.4");

    const auto appState = preset.getChild (1);
    EXPECT_EQ (appState.getType().toString(), "App_State");
    juce::StringArray sections;
    for (const auto& section : appState)
        sections.add (section.getType().toString());
    // StringArray comparison respects order, so this fixes the sequence of the sections as well as
    // their presence.
    EXPECT_EQ (sections, (juce::StringArray { "Parameters", "Node_Properties", "Connections", "Processor_Group_States",
                                              "Processor_Group_Bank_States", "Global_Properties" }));
    EXPECT_TRUE (appState.getChildWithName ("Node_Properties").getChildWithName ("ZARVeloxenNode_Main").isValid());
}

TEST_F (ZARPresetActionsTest, RoundTripRestoresParametersNodeStateConnectionsAndGlobalProperties)
{
    parameterAt (dryWet).setValue (0.35f);
    parameterAt (numVoices).setPlainValue (6.0f);
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 1, nullptr);
    global().applyPresetValues (1, 3);
    const auto saved = save();
    // Copied so that nothing done to the saved tree during the load can change the expected value.
    const auto savedConnections = saved.getChildWithName ("App_State").getChildWithName ("Connections").createCopy();

    parameterAt (dryWet).setValue (1.0f);
    parameterAt (numVoices).setPlainValue (2.0f);
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 0, nullptr);
    global().applyPresetValues (0, 5);
    // Replaces the graph state with one that has no connections, so the connections found after
    // the load must have come from the preset.
    processor.getAudioGraphManager()->setGraphState (juce::ValueTree ("Connections"));

    load (saved);

    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.35f);
    EXPECT_FLOAT_EQ (parameterAt (numVoices).getPlainValue(), 6.0f);
    EXPECT_EQ ((int) nodeState()[ZARVeloxenNodeProperties::flangerMode], 1);
    EXPECT_EQ ((int) global().getTree()[ZAROversamplingFactorId], 1);
    EXPECT_EQ ((int) global().getTree()[ZARInternalBlockSizeId], 3);
    EXPECT_TRUE (processor.getAudioGraphManager()->getGraphState ("Connections").isEquivalentTo (savedConnections));
    // Two empty trees would also count as equivalent, so the comparison above means something only
    // if connections were saved at all.
    EXPECT_GT (savedConnections.getNumChildren(), 0);
}

TEST_F (ZARPresetActionsTest, SecondSaveLeavesTheLiveGlobalPropertiesWhereTheyAre)
{
    // A ValueTree can have only one parent. If saving inserted the live tree instead of a copy,
    // the live tree would now hang inside a preset, and a second save would clash with the first.
    const auto first = save();
    const auto second = save();

    EXPECT_FALSE (global().getTree().getParent().isValid());
    for (const auto& preset : { first, second })
    {
        auto stored = preset.getChildWithName ("App_State").getChildWithName ("Global_Properties");
        ASSERT_TRUE (stored.isValid());
        EXPECT_TRUE (stored.isEquivalentTo (global().getTree()));
        // Comparing with != tests whether both handles refer to the same data, while
        // isEquivalentTo() compares contents. Together they prove an equal but separate copy.
        EXPECT_NE (stored, global().getTree());
    }

    // Writing to the saved copy must not reach the live value, which stays at 0.
    first.getChildWithName ("App_State").getChildWithName ("Global_Properties").setProperty ("OversamplingFactor", 2, nullptr);
    EXPECT_EQ ((int) global().getTree()[ZAROversamplingFactorId], 0);
}

TEST_F (ZARPresetActionsTest, MessagesArriveInOrderWithTheRestoringFlagAndThePresetVersionDuringValidations)
{
    for (const auto restoring : { false, true })
    {
        LoadMessageLog log (&processor);
        // The old version "0.3.0" differs from the current "1.0.4", so the log shows when the
        // record holds the preset's version: during validations, but no longer when the load
        // finishes.
        load (withVersion (save(), "0.3.0"), restoring);

        const juce::String flag = restoring ? "1" : "0";
        EXPECT_EQ (log.entries, (juce::StringArray { "PRESET_LOAD_STARTED  1.0.4", // the record is written after this post
                                                     "PERFORM_PRESET_LOAD_STATE_VALIDATIONS " + flag + " 0.3.0",
                                                     "PRESET_LOAD_FINISHED " + flag + " 1.0.4" }))
            << log.entries.joinIntoString (" | ");
    }
}

TEST_F (ZARPresetActionsTest, VersionGateRefusesOnlyAGreaterMajorOfThreeNumericParts)
{
    struct Case
    {
        juce::var version;
        bool refused;
        juce::String seenDuringValidations;
    };
    // A refusal needs three numeric parts and a first part above the current major of 1. "1.9.9"
    // has the same major, "2.0" has only two parts and "2.0.0b" ends in a part that is not a
    // number, so all three load.
    const Case cases[] = {
        { "2.0.0", true, {} },
        { "10.3.1", true, {} },
        { "1.9.9", false, "1.9.9" },
        { "1.0.5", false, "1.0.5" },
        { "0.3.0", false, "0.3.0" },
        { "2.0", false, "2.0" },
        { "2.0.0b", false, "2.0.0b" },
        { juce::var(), false, "0.0.0" },
    };

    const auto preset = save();
    for (const auto& c : cases)
    {
        // A new instance per case starts with the "Default" record and without issues left by an
        // earlier case.
        VeloxenAudioProcessor fresh;
        auto* freshActions = fresh.getPresetManager()->getPresetActions();
        auto& mix = *fresh.getParameterManager()->getParameter (dryWet);
        auto presetWithVersion = withVersion (preset, c.version);
        // A marker that shows whether parameters were applied: unchanged after a refusal, 0.125
        // after a load. The value is exact in binary, so storing it as text and float loses
        // nothing.
        presetWithVersion.getChildWithName ("App_State").getChildWithName ("Parameters").getChildWithName ("ZARVeloxenNode_Main_DryWet").setProperty ("mapped_value", 0.125, nullptr);
        const auto mixBefore = mix.getValue();

        LoadMessageLog log (&fresh);
        freshActions->loadPresetState (presetWithVersion, false, "/p.xml", "P", "u", "Pack");
        const auto issues = fresh.getActionableIssueManager()->getIssues();
        const auto& record = fresh.getPresetManager()->getLoadedPreset();
        const auto label = c.version.toString();

        if (c.refused)
        {
            // The gate comes before everything else: a refused preset does not even post the
            // started message.
            EXPECT_TRUE (log.entries.isEmpty()) << label;
            EXPECT_FLOAT_EQ (mix.getValue(), mixBefore) << label;
            EXPECT_FALSE (record.loaded) << label;
            EXPECT_EQ (record.name, "Default") << label;
            auto shown = fresh.getActionableIssueManager()->getCurrentIssue();
            ASSERT_NE (shown, nullptr) << label;
            EXPECT_EQ (shown->getTitle(), "Update required");
            // Only the text before the first dot is shown, so "2.0.0" gives "v2" and "10.3.1"
            // gives "v10".
            EXPECT_EQ (shown->getDescription(), "This preset requires Veloxen v" + label.upToFirstOccurrenceOf (".", false, false) + " or later to load.");
            EXPECT_EQ (shown->getPrompt(), "Please update and try again.");
            ASSERT_EQ (shown->getButtonDescriptions().size(), 1u);
            EXPECT_EQ (shown->getButtonDescriptions()[0].label, "Dismiss");
        }
        else
        {
            ASSERT_EQ (log.entries.size(), 3) << label;
            // The space in front makes the whole version match, so "10.0.0" could not pass for
            // "0.0.0".
            EXPECT_TRUE (log.entries[1].endsWith (" " + c.seenDuringValidations)) << log.entries[1];
            EXPECT_FLOAT_EQ (mix.getValue(), 0.125f) << label;
            EXPECT_TRUE (record.loaded) << label;
            EXPECT_EQ (record.name, "P");
            // Once loaded, the record carries the current version, whatever the file said.
            EXPECT_EQ (record.version, "1.0.4");
            // A load may queue other issues; only the version refusal must be absent.
            for (const auto& issue : issues)
                EXPECT_NE (issue->getTitle(), "Update required") << label;
        }
    }
}

TEST_F (ZARPresetActionsTest, RefusalDescribesTheMajorVersionOnly)
{
    // A two-digit major shows that the whole leading number is used, not just its first digit.
    load (withVersion (save(), "10.3.1"));
    auto shown = processor.getActionableIssueManager()->getCurrentIssue();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getDescription(), "This preset requires Veloxen v10 or later to load.");
}

TEST_F (ZARPresetActionsTest, SavedUuidIsTheLoadedPresetsUid)
{
    EXPECT_EQ (save().getChildWithName ("Meta")["UUID"].toString(), "NA");
    // The tree saved here still holds "NA" in its "Meta", so "uid-7" below can only come from the
    // uid argument given to the load.
    load (save());
    EXPECT_EQ (save().getChildWithName ("Meta")["UUID"].toString(), "uid-7");

    const auto& record = presets->getLoadedPreset();
    EXPECT_EQ (record.filePath, "/presets/Wide.xml");
    EXPECT_EQ (record.pack, "Factory");
}

TEST_F (ZARPresetActionsTest, GlobalPropertiesAreClampedWhereUsedAndFlagOnlyRealChanges)
{
    // The stored and used block sizes are separate because the index is kept as read and limited
    // only by its getter. The two flags say which kind of re-preparation the load must request.
    struct Case
    {
        juce::var oversampling, blockSize;
        int storedOversampling, storedBlockSize, usedBlockSize;
        bool fullPrepare, graphPrepare;
    };
    // Each case starts from oversampling 0 and block size index 5. A changed oversampling asks for
    // a full prepare and a changed block size for a graph prepare: 7 is clamped to 2, which
    // differs from 0, so the first case sets only the full flag.
    const Case cases[] = {
        { 7, 5, 2, 5, 5, true, false },
        { -1, 5, 0, 5, 5, false, false }, // clamps to the present 0: nothing to re-prepare
        { 0, 9, 0, 9, 5, false, true },   // stored as read; the audio thread uses the largest block
        { 1, 2, 1, 2, 2, true, true },
        { juce::var(), juce::var(), 0, 5, 5, false, false }, // missing values fall back to the defaults
    };

    const auto preset = save();
    for (const auto& c : cases)
    {
        global().applyPresetValues (0, 5);
        // Cleared after the starting values are applied, since applying them may raise the flags
        // itself.
        global().needsFullPrepare = false;
        global().needsGraphPrepare = false;

        load (withGlobalProperties (preset, c.oversampling, c.blockSize));

        const auto label = c.oversampling.toString() + "/" + c.blockSize.toString();
        EXPECT_EQ ((int) global().getTree()[ZAROversamplingFactorId], c.storedOversampling) << label;
        EXPECT_EQ ((int) global().getTree()[ZARInternalBlockSizeId], c.storedBlockSize) << label;
        EXPECT_EQ (global().getOversamplingFactor(), c.storedOversampling) << label;
        EXPECT_EQ (global().getInternalBlockSizeIndex(), c.usedBlockSize) << label;
        EXPECT_EQ (global().needsFullPrepare.load(), c.fullPrepare) << label;
        EXPECT_EQ (global().needsGraphPrepare.load(), c.graphPrepare) << label;
    }
}

TEST_F (ZARPresetActionsTest, UserLoadKeepsLockedParametersAndHostRestoreIgnoresLocks)
{
    // The preset holds 0.6 while the live value is 0.2, so each load shows which one won: the lock
    // keeps 0.2 on a user load, and the host restore brings back 0.6.
    parameterAt (dryWet).setValue (0.6f);
    const auto saved = save();
    parameterAt (dryWet).setValue (0.2f);
    processor.getSessionInfo()->setParameterLocked ("ZARVeloxenNode_Main_DryWet", true);

    load (saved, false);
    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.2f);

    load (saved, true);
    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.6f);
}

TEST_F (ZARPresetActionsTest, NodeStateIsAppliedBeforeParametersSoPlainValuesAreReadInTheSavedMapping)
{
    constexpr int frequency = 5;
    // The mapping must be set before the value, so that 60 is taken as a note and not as hertz.
    nodeState().setProperty (ZARVeloxenNodeProperties::frequencyCurrentMapping, 1, nullptr); // notes 0..127
    parameterAt (frequency).setPlainValue (60.0f);
    const auto saved = save();

    nodeState().setProperty (ZARVeloxenNodeProperties::frequencyCurrentMapping, 0, nullptr); // hertz 20..20000
    parameterAt (frequency).setPlainValue (5000.0f);

    // If parameters were applied first, 60 would be read as 60 hertz in the mapping still active,
    // and the later change of mapping would not turn it into note 60.
    load (saved);
    EXPECT_EQ (parameterAt (frequency).getCurrentMappingIndex(), 1);
    EXPECT_FLOAT_EQ (parameterAt (frequency).getPlainValue(), 60.0f);
}

TEST_F (ZARPresetActionsTest, UserLoadKeepsLockedNodePropertiesAndHostRestoreIgnoresThem)
{
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 1, nullptr);
    const auto saved = save();
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 0, nullptr);
    // Properties are locked by node id and property name, unlike parameters, which are locked by
    // their parameter id.
    processor.getSessionInfo()->setPropertyLocked (3, ZARVeloxenNodeProperties::flangerMode, true);

    load (saved, false);
    EXPECT_EQ ((int) nodeState()[ZARVeloxenNodeProperties::flangerMode], 0);

    load (saved, true);
    EXPECT_EQ ((int) nodeState()[ZARVeloxenNodeProperties::flangerMode], 1);
}

TEST_F (ZARPresetActionsTest, HostHearsOnlyOfTheValuesTheLoadChanges)
{
    HostNotifications host;
    processor.addListener (&host);
    parameterAt (dryWet).setValue (0.3f);
    const auto saved = save();
    parameterAt (dryWet).setValue (0.8f);
    // Drops whatever the setup calls above reported, so that only the load is counted.
    host.changes.clear();

    load (saved, false);
    // One entry with a count of 1: the changed parameter is reported once and the unchanged ones
    // are not reported.
    EXPECT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[dryWet], 1);

    host.changes.clear();
    // The same preset again changes no value, so the host hears nothing.
    load (saved, false);
    EXPECT_TRUE (host.changes.empty());

    // A host restore sets values without telling the host, which is the one restoring them.
    parameterAt (dryWet).setValue (0.8f);
    host.changes.clear();
    load (saved, true);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.3f);
    // The listener is local to this test while the processor belongs to the fixture and lives
    // longer, so it must be removed before it goes out of scope.
    processor.removeListener (&host);
}
