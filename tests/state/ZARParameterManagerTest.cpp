/*
 * Checks how the parameter manager saves the 17 host parameters to a value tree and restores them,
 * for the whole plugin or for one node. Each saved child holds a normalised value
 * ("unmapped_value") and a plain one ("mapped_value"), and much of the testing concerns which of
 * the two wins. Tests set parameters on a full processor, save a tree or build one by hand,
 * restore it and compare. The flag given to setState forces the restore: it overrides parameter
 * locks and leaves the host uninformed.
 */
#include "constants/ZARConstants.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/HostNotifications.h"
#include "parameters/ZARVeloxenParameterTable.h"

#include <gtest/gtest.h>

namespace
{
class ZARParameterManagerTest : public ::testing::Test
{
protected:
    // Dereferences without a check, so the index must be within 0..16; the manager returns null
    // outside that range.
    ZARParameter& parameterAt (int index) { return *manager->getParameter (index); }

    // Builds the smallest tree that can be restored: one child with a plain value and no
    // normalised one. A void value leaves the property out, which stands for a damaged or partial
    // save.
    juce::ValueTree stateWith (const juce::String& parameterId, juce::var mappedValue)
    {
        juce::ValueTree state ("Parameters");
        juce::ValueTree child (parameterId);
        if (! mappedValue.isVoid())
            child.setProperty ("mapped_value", mappedValue, nullptr);
        state.appendChild (child, nullptr);
        return state;
    }

    VeloxenAudioProcessor processor;
    // Initialised from the processor, so it has to be declared after it.
    ZARParameterManagerInterface* manager = processor.getParameterManager();

    // Positions in the host order, which also index ZARVeloxenParameterIDs and the children of a
    // saved tree.
    static constexpr int inputGain = 0, dryWet = 2, numVoices = 3, frequency = 5;
};
} // namespace

TEST_F (ZARParameterManagerTest, LooksUpOnlyKnownIndexesAndFullIds)
{
    EXPECT_EQ (manager->getParameter (-1), nullptr);
    EXPECT_EQ (manager->getParameter (17), nullptr);
    // The property name alone is not enough; the id must carry its node prefix.
    EXPECT_EQ (manager->getParameterById ("InputGain"), nullptr);
    EXPECT_EQ (manager->getParameterById ("ZARVeloxenNode_Main_InputGain"), manager->getParameter (inputGain));
}

TEST_F (ZARParameterManagerTest, StateHoldsEveryHostParameterInHostOrderWithBothForms)
{
    parameterAt (dryWet).setValue (0.3f);
    parameterAt (inputGain).setPlainValue (0.0f);

    const auto state = manager->getState();
    EXPECT_EQ (state.getType().toString(), "Parameters");
    ASSERT_EQ (state.getNumChildren(), 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (state.getChild (i).getType().toString(), ZARVeloxenParameterIDs[i]);

    const auto mix = state.getChildWithName ("ZARVeloxenNode_Main_DryWet");
    // The expected value is widened from float because the tree holds the parameter's float: 0.3f
    // is about 0.30000001 as a double, not 0.3.
    EXPECT_EQ ((double) mix["unmapped_value"], (double) 0.3f);
    EXPECT_EQ ((double) mix["mapped_value"], (double) 0.3f);

    const auto gain = state.getChildWithName ("ZARVeloxenNode_Main_InputGain");
    // 0 dB lies 60 above the bottom of a range 72 wide, and 60/72 is 5/6. The rounded float need
    // not map back to exactly 0, hence the tolerance on the plain value.
    EXPECT_EQ ((double) gain["unmapped_value"], (double) (float) (5.0 / 6.0));
    EXPECT_NEAR ((double) gain["mapped_value"], 0.0, 1.0e-5);
}

TEST_F (ZARParameterManagerTest, RestoreClampsIntoTheCurrentMappingsRange)
{
    struct Case
    {
        int index;
        juce::var saved;
        float expectedPlain;
    };
    const Case cases[] = {
        { dryWet, 50.0, 1.0f }, // percent mapping is 0..1
        { dryWet, -3.0, 0.0f },
        { numVoices, juce::var(), 1.0f }, // no saved value reads as 0, clamped to 1..8
        { inputGain, -6.0, -6.0f },
    };

    for (const auto& c : cases)
    {
        // These trees carry no normalised value, so the plain one alone decides. The second dryWet
        // case starts from the 1.0 left by the first, so its 0.0 has to come from the restore.
        manager->setState (stateWith (ZARVeloxenParameterIDs[c.index], c.saved), false);
        EXPECT_FLOAT_EQ (parameterAt (c.index).getPlainValue(), c.expectedPlain) << ZARVeloxenParameterIDs[c.index] << " " << c.saved.toString();
    }
}

TEST_F (ZARParameterManagerTest, PlainValuesAreReadInTheMappingCurrentAtRestore)
{
    const auto hertz = manager->getState();
    ASSERT_EQ ((double) hertz.getChildWithName ("ZARVeloxenNode_Main_Frequency")["mapped_value"], 650.0);

    // Switched after saving, so the tree still says 650. The restore does not convert units: 650
    // is read as a note number and clamped to 127.
    parameterAt (frequency).setCurrentMappingSkipModel (1); // notes 0..127
    manager->setState (hertz, false);
    EXPECT_FLOAT_EQ (parameterAt (frequency).getPlainValue(), 127.0f);
}

TEST_F (ZARParameterManagerTest, RoundTripRestoresEveryValue)
{
    // The fixed seed gives the same values on each run.
    juce::Random random (15);
    for (int i = 0; i < 17; ++i)
        parameterAt (i).setValue (random.nextFloat());
    const auto saved = manager->getState();
    std::vector<float> expected;
    for (int i = 0; i < 17; ++i)
        expected.push_back (parameterAt (i).getPlainValue());

    // Moves the parameters away from the saved values first; otherwise a restore that did nothing
    // would pass.
    for (int i = 0; i < 17; ++i)
        parameterAt (i).setValue (parameterAt (i).getDefaultValue());
    manager->setState (saved, false);

    // Plain values come back exactly as saved, and so the saved state again.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (parameterAt (i).getPlainValue(), expected[(size_t) i]) << ZARVeloxenParameterIDs[i];
    EXPECT_TRUE (manager->getState().isEquivalentTo (saved));
}

TEST_F (ZARParameterManagerTest, ASavedPlainValueReadsBackAsTheSameNumber)
{
    // The defaults: 0 dB is 5/6 on -60..12 and 650 Hz a point of the hertz curve, neither exact as a float.
    const auto saved = manager->getState();
    // Puts the gain at -60 and the frequency at the bottom of its range, so the values checked
    // below can only come from the tree.
    for (int i = 0; i < 17; ++i)
        parameterAt (i).setValue (0.0f);
    manager->setState (saved, false);

    // Compared exactly, not within a tolerance: a number recomputed from the rounded normalised
    // value could be slightly off.
    EXPECT_EQ (parameterAt (inputGain).getPlainValue(), 0.0f);
    EXPECT_EQ (parameterAt (frequency).getPlainValue(), 650.0f);
    EXPECT_TRUE (manager->getState().isEquivalentTo (saved));
}

TEST_F (ZARParameterManagerTest, TheSavedNormalisedValueStandsOnlyWhileItMeansTheSavedPlainValue)
{
    struct Case
    {
        const char* what;
        juce::var unmapped, mapped;
        float expectedNormalised, expectedPlain;
    };
    // Voices run 1..8, so a normalised n means 1 + 7n, taken to a whole step. 0.5 gives 4.5, which
    // reads as 5: with a saved 5 it is kept as it is, but with a saved 3 it is replaced by (3 - 1)
    // / 7 = 2/7. An out-of-range, non-numeric or missing value is likewise recomputed from the
    // plain one.
    const Case cases[] = {
        { "between two steps", 0.5, 5.0, 0.5f, 5.0f },
        { "another step than the plain value", 0.5, 3.0, (float) (2.0 / 7.0), 3.0f },
        { "outside 0..1", 1.5, 8.0, 1.0f, 8.0f },
        { "not a number", "nan", 5.0, (float) (4.0 / 7.0), 5.0f },
        { "missing", juce::var(), 2.0, (float) (1.0 / 7.0), 2.0f },
    };

    for (const auto& c : cases)
    {
        auto state = stateWith ("ZARVeloxenNode_Main_NumVoices", c.mapped);
        if (! c.unmapped.isVoid())
            state.getChild (0).setProperty ("unmapped_value", c.unmapped, nullptr);
        manager->setState (state, false);

        // Exact comparison, since 0.5 and 4/7 both read as 5 voices and only the normalised value
        // tells them apart.
        EXPECT_EQ (parameterAt (numVoices).getValue(), c.expectedNormalised) << c.what;
        EXPECT_EQ (parameterAt (numVoices).getPlainValue(), c.expectedPlain) << c.what;
    }
}

TEST_F (ZARParameterManagerTest, HostHearsOnceOfAChangeAndNeverOfAnEqualValueOrAForcedOne)
{
    HostNotifications host;
    processor.addListener (&host);

    parameterAt (dryWet).setValue (0.25f);
    // Forgets the change made while setting up, so that the counts start with the first restore.
    host.changes.clear();

    manager->setState (stateWith ("ZARVeloxenNode_Main_DryWet", 0.25), false);
    EXPECT_EQ (host.changes[dryWet], 0);

    manager->setState (stateWith ("ZARVeloxenNode_Main_DryWet", 0.75), false);
    EXPECT_EQ (host.changes[dryWet], 1);

    // The value does move from 0.75 to 0.5, but a forced restore does not report it, so the count
    // stays at 1.
    manager->setState (stateWith ("ZARVeloxenNode_Main_DryWet", 0.5), true);
    EXPECT_EQ (host.changes[dryWet], 1);
    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.5f);

    // The processor outlives this local listener and must not keep a pointer to it.
    processor.removeListener (&host);
}

TEST_F (ZARParameterManagerTest, LockedParameterKeepsItsValueUnlessTheRestoreIgnoresLocks)
{
    parameterAt (dryWet).setValue (0.2f);
    processor.getSessionInfo()->setParameterLocked ("ZARVeloxenNode_Main_DryWet", true);

    // 0.9 is a valid value in a well-formed tree, so the lock is the only reason it is not taken.
    manager->setState (stateWith ("ZARVeloxenNode_Main_DryWet", 0.9), false);
    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.2f);

    manager->setState (stateWith ("ZARVeloxenNode_Main_DryWet", 0.9), true);
    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.9f);
}

TEST_F (ZARParameterManagerTest, UnknownChildrenAreIgnoredAndMissingOnesKeepTheirValues)
{
    parameterAt (dryWet).setValue (0.4f);
    manager->setState (stateWith ("NoSuchParameter", 1.0), false);
    // A restore does not reset what the tree leaves out: dryWet keeps 0.4 and does not fall back
    // to its default.
    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.4f);
}

TEST_F (ZARParameterManagerTest, NodeStateUsesPropertyNamesAndRestoresThroughTheNodesLocks)
{
    parameterAt (dryWet).setValue (0.3f);
    parameterAt (numVoices).setPlainValue (5.0f);
    const auto saved = manager->getNodeState (3);
    ASSERT_EQ (saved.getNumChildren(), 17);
    // Node 3 holds the parameters in host order, so the same index works here, but its children
    // are named without the node prefix.
    EXPECT_EQ (saved.getChild (dryWet).getType().toString(), "DryWet");
    EXPECT_EQ (manager->getNodeState (99).getNumChildren(), 0);

    parameterAt (dryWet).setValue (0.9f);
    parameterAt (numVoices).setPlainValue (1.0f);
    // Locked after saving and after moving to 1, so the saved 5 has to be refused while dryWet
    // goes back from 0.9 to 0.3. setNodeState takes no force flag, and locks apply.
    processor.getSessionInfo()->setParameterLocked ("ZARVeloxenNode_Main_NumVoices", true);
    manager->setNodeState (saved, 3);

    EXPECT_FLOAT_EQ (parameterAt (dryWet).getValue(), 0.3f);
    EXPECT_FLOAT_EQ (parameterAt (numVoices).getPlainValue(), 1.0f);
}

TEST_F (ZARParameterManagerTest, WithoutModulationTheAudioHearsTheParameter)
{
    parameterAt (numVoices).setPlainValue (4.0f);
    // With nothing modulating, both reads follow the parameter: 4 voices is 3/7 normalised.
    EXPECT_FLOAT_EQ (manager->getModulatedValue (numVoices), parameterAt (numVoices).getValue());
    EXPECT_FLOAT_EQ (manager->getModulatedPlainValue (numVoices), 4.0f);
    // One past the last index reads as 0 instead of failing.
    EXPECT_EQ (manager->getModulatedValue (17), 0.0f);
}

TEST_F (ZARParameterManagerTest, NodeStateTreeIsTheNodesOwnTree)
{
    // A juce::ValueTree is a handle to shared data, so a property set through the returned handle
    // appears in the node's state; a copied tree would not show it there.
    manager->getNodeStateTree (3).setProperty ("Probe", 1, nullptr);
    EXPECT_TRUE (processor.getAudioGraphManager()->getProcessorNode (3)->getState().hasProperty ("Probe"));
    // An unknown node gives an invalid tree, so callers can test for it with isValid.
    EXPECT_FALSE (manager->getNodeStateTree (99).isValid());
}
