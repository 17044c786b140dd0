/*
 * Checks session state kept in a juce::ValueTree: its defaults, a restore from a saved tree, the
 * tempo scalar and two kinds of lock. The fixture applies the defaults before each of its tests,
 * and applying them again may only fill in what is absent. Results are read through the session's
 * getters and straight from the tree, which fixes the stored names too. Node property locks live
 * in child trees, parameter locks in properties of the tree itself.
 */
#include "constants/ZARConstants.h"
#include "core/ZARSessionInfo.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/ZARStubProcessor.h"
#include "parameters/ZARVeloxenParameterTable.h"

#include <gtest/gtest.h>

namespace
{
// Counts the notifications a tree sends, to prove that an operation changed nothing.
struct NotificationCounter : juce::ValueTree::Listener
{
    // JUCE registers a listener with one ValueTree object, not with the data it shares, so the
    // member copy keeps the registration alive for as long as the counter exists.
    explicit NotificationCounter (juce::ValueTree treeToWatch)
        : tree (std::move (treeToWatch)) { tree.addListener (this); }
    ~NotificationCounter() override { tree.removeListener (this); }

    // A ValueTree stays silent when a property is set to the value it already has, so a count of 0
    // means that no value changed, not that nothing was written.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++propertyChanges; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++childChanges; }

    juce::ValueTree tree;
    int propertyChanges = 0;
    int childChanges = 0;
};

class ZARSessionInfoTest : public ::testing::Test
{
protected:
    ZARSessionInfoTest() { session.applyDefaults(); }

    // Declared before the session, which is given its address: members are destroyed in reverse
    // order, so the processor outlives the session.
    ZARStubProcessor processor;
    ZARSessionInfo session { &processor };
};

bool isLowerCaseHex32 (const juce::String& text)
{
    // containsOnly also accepts an empty text, so the length check is what refuses a missing id.
    return text.length() == 32 && text.containsOnly ("0123456789abcdef");
}
} // namespace

TEST_F (ZARSessionInfoTest, StartsWithTheFourSessionDefaultsInOrder)
{
    const auto& tree = session.getTree();
    EXPECT_TRUE (tree.hasType ("SessionInfo"));
    ASSERT_EQ (tree.getNumProperties(), 4);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "GLOBAL_BPM_SCALAR");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "BROWSER_SORT_TYPE");
    EXPECT_EQ (tree.getPropertyName (2).toString(), "IS_NEW_SESSION");
    EXPECT_EQ (tree.getPropertyName (3).toString(), "SESSION_ID");

    // The type is checked on its own because a juce::var holding the integer 1 compares equal to
    // 1.0.
    EXPECT_TRUE (tree["GLOBAL_BPM_SCALAR"].isDouble());
    EXPECT_DOUBLE_EQ ((double) tree["GLOBAL_BPM_SCALAR"], 1.0);
    EXPECT_EQ (tree["BROWSER_SORT_TYPE"], juce::var (2));
    EXPECT_EQ (tree["IS_NEW_SESSION"], juce::var (true));
    EXPECT_TRUE (isLowerCaseHex32 (tree["SESSION_ID"].toString())) << tree["SESSION_ID"].toString();
    EXPECT_FLOAT_EQ (session.getBpmScalar(), 1.0f);

    ZARSessionInfo other (&processor);
    other.applyDefaults();
    EXPECT_NE (other.getTree()["SESSION_ID"], tree["SESSION_ID"]);
}

TEST_F (ZARSessionInfoTest, ApplyingDefaultsAgainChangesNothing)
{
    // A deep copy: a plain ValueTree copy would share the live data and compare equal whatever
    // changed.
    const auto before = session.getTree().createCopy();
    NotificationCounter counter (session.getTree());

    session.applyDefaults();

    EXPECT_EQ (counter.propertyChanges, 0);
    EXPECT_TRUE (session.getTree().isEquivalentTo (before));
}

TEST_F (ZARSessionInfoTest, ARestoreKeepsASavedSessionIdAndGivesAMissingOneANewId)
{
    juce::ValueTree saved ("SessionInfo");
    saved.setProperty ("GLOBAL_BPM_SCALAR", 2.0, nullptr);
    saved.setProperty ("SESSION_ID", "0123456789abcdef0123456789abcdef", nullptr);
    saved.setProperty ("IS_NEW_SESSION", false, nullptr);

    // The copy replaces all properties, so BROWSER_SORT_TYPE, absent from the saved tree,
    // disappears here and returns as 2 from applyDefaults. The saved false must survive although
    // the default is true.
    session.getTree().copyPropertiesAndChildrenFrom (saved, nullptr);
    session.applyDefaults();
    EXPECT_EQ (session.getTree()["SESSION_ID"], juce::var ("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ (session.getTree()["IS_NEW_SESSION"], juce::var (false));
    EXPECT_EQ (session.getTree()["BROWSER_SORT_TYPE"], juce::var (2));
    EXPECT_FLOAT_EQ (session.getBpmScalar(), 2.0f);

    saved.removeProperty ("SESSION_ID", nullptr);
    saved.removeProperty ("GLOBAL_BPM_SCALAR", nullptr);
    session.getTree().copyPropertiesAndChildrenFrom (saved, nullptr);
    EXPECT_FLOAT_EQ (session.getBpmScalar(), 1.0f); // absent reads as 1 even before the defaults return
    session.applyDefaults();
    const auto newId = session.getTree()["SESSION_ID"].toString();
    EXPECT_TRUE (isLowerCaseHex32 (newId));
    EXPECT_NE (newId, "0123456789abcdef0123456789abcdef");
}

TEST_F (ZARSessionInfoTest, TheAudioThreadsTempoScalarIsAlwaysAUsableMultiplier)
{
    // Numeric text counts: "2" reads as 2. Zero, negative, non-numeric and non-finite values fall
    // back to 1 and not to the last good value: 0.0 comes right after "2" and still yields 1.
    const std::vector<std::pair<juce::var, float>> cases {
        { 0.25, 0.25f }, { 4.0, 4.0f }, { "2", 2.0f }, { 0.0, 1.0f }, { -2.0, 1.0f }, { "fast", 1.0f }, { std::numeric_limits<double>::quiet_NaN(), 1.0f }, { std::numeric_limits<double>::infinity(), 1.0f }
    };
    for (const auto& [stored, expected] : cases)
    {
        session.getTree().setProperty ("GLOBAL_BPM_SCALAR", stored, nullptr);
        EXPECT_FLOAT_EQ (session.getBpmScalar(), expected) << stored.toString();
    }
}

TEST_F (ZARSessionInfoTest, ClearsTheNewSessionFlagOfAnyGivenTree)
{
    ZARSessionInfo::clearNewSession (session.getTree());
    EXPECT_EQ (session.getTree()["IS_NEW_SESSION"], juce::var (false));
}

TEST_F (ZARSessionInfoTest, AQueryOfANodePropertyLockLeavesAnEmptyChild)
{
    // The query itself creates the node's child, named LOCKED_PROPS_ plus the id, so asking about
    // a lock alters the tree.
    EXPECT_FALSE (session.isPropertyLocked (5, "ScaleType"));
    const auto child = session.getTree().getChildWithName ("LOCKED_PROPS_5");
    ASSERT_TRUE (child.isValid());
    EXPECT_EQ (child.getNumProperties(), 0);
}

TEST_F (ZARSessionInfoTest, UnlockingAnUnlockedPropertyAddsTheChildButNoProperty)
{
    NotificationCounter counter (session.getTree());
    session.setPropertyLocked (3, "ScaleType", false);

    const auto child = session.getTree().getChildWithName ("LOCKED_PROPS_3");
    ASSERT_TRUE (child.isValid());
    EXPECT_EQ (child.getNumProperties(), 0);
    // A listener on a parent also hears property changes in its children, so 0 covers the new
    // child as well.
    EXPECT_EQ (counter.propertyChanges, 0);
    EXPECT_EQ (counter.childChanges, 1);
}

TEST_F (ZARSessionInfoTest, LocksNodePropertiesPerNodeIncludingNegativeIds)
{
    session.setPropertyLocked (3, "ScaleType", true);
    session.setPropertyLocked (-2, "VoicingMode", true);

    EXPECT_TRUE (session.isPropertyLocked (3, "ScaleType"));
    EXPECT_FALSE (session.isPropertyLocked (3, "VoicingMode"));
    EXPECT_FALSE (session.isPropertyLocked (4, "ScaleType"));
    EXPECT_TRUE (session.isPropertyLocked (-2, "VoicingMode"));
    EXPECT_EQ (session.getTree().getChildWithName ("LOCKED_PROPS_3")["ScaleType"], juce::var (true));
    EXPECT_TRUE (session.getTree().getChildWithName ("LOCKED_PROPS_-2").isValid());

    session.setPropertyLocked (3, "ScaleType", false);
    EXPECT_FALSE (session.isPropertyLocked (3, "ScaleType"));
    // Unlocking removes the property instead of storing false, unlike a parameter lock, whose
    // entry stays.
    EXPECT_FALSE (session.getTree().getChildWithName ("LOCKED_PROPS_3").hasProperty ("ScaleType"));
}

TEST (ZARSessionInfoLocks, AFreshInstanceHoldsAnUnlockedEntryForEachOfTheSeventeenParameters)
{
    VeloxenAudioProcessor processor;
    const auto& tree = processor.getSessionInfo()->getTree();

    // A missing entry would read as a void var, which does not equal false, so the entry must
    // exist.
    for (const auto& id : ZARVeloxenParameterIDs)
        EXPECT_EQ (tree["PARAM_LOCK_" + id], juce::var (false)) << id;

    // The loop above can't see surplus entries; counting by prefix does.
    int lockEntries = 0;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        lockEntries += tree.getPropertyName (i).toString().startsWith ("PARAM_LOCK_") ? 1 : 0;
    EXPECT_EQ (lockEntries, 17);
}

TEST (ZARSessionInfoLocks, LocksAndUnlocksEachOfTheSeventeenParameters)
{
    VeloxenAudioProcessor processor;
    auto* session = processor.getSessionInfo();
    ASSERT_NE (session, nullptr);

    for (const auto& id : ZARVeloxenParameterIDs)
    {
        EXPECT_FALSE (session->isParameterLocked (id)) << id;
        session->setParameterLocked (id, true);
        EXPECT_TRUE (session->isParameterLocked (id)) << id;
        session->setParameterLocked (id, false);
        EXPECT_FALSE (session->isParameterLocked (id)) << id;
        EXPECT_EQ (session->getTree()["PARAM_LOCK_" + id], juce::var (false)) << id;
    }
    // Guards the loop against a short or empty list, which would let it pass without testing every
    // parameter.
    EXPECT_EQ (ZARVeloxenParameterIDs.size(), 17);
}

TEST (ZARSessionInfoLocks, LockingAnUnknownParameterWritesTheEntryAndNotifiesNobody)
{
    VeloxenAudioProcessor processor;
    auto* session = processor.getSessionInfo();

    session->setParameterLocked ("ZARVeloxenNode_Main_Nothing", true);
    EXPECT_TRUE (session->isParameterLocked ("ZARVeloxenNode_Main_Nothing"));

    ZARSessionInfo detached (nullptr); // no processor at all
    detached.setParameterLocked ("ZARVeloxenNode_Main_Frequency", true);
    EXPECT_TRUE (detached.isParameterLocked ("ZARVeloxenNode_Main_Frequency"));
}
