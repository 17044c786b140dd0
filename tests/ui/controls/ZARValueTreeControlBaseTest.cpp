/*
 * Tests how a control binds to one property of a state tree, chosen by a reserved tree id or a
 * node id. A test attaches a control built on the test services, changes the tree directly or
 * through setPropertyValue, then checks what handlePropertyChanged was told. Attaching already
 * triggers one such call, so tests that count later changes clear the records or the counter
 * first. Changes made on the message thread arrive at once; those from a worker thread wait until
 * the posted messages are run.
 */
#include "ui/controls/ZARValueTreeControlBase.h"

#include "support/MessageLoop.h"
#include "ui/controls/ControlTestServices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int treeControlEffectNode = 3;
const juce::Identifier treeControlModBypass { "ModBypass" };
const juce::Identifier treeControlFlangerMode { "FlangerMode" };

// Records every handle call and the thread it ran on.
struct RecordingTreeControl : ZARValueTreeControlBase
{
    using ZARValueTreeControlBase::ZARValueTreeControlBase;

    // Adds one entry to each of the three lists, so the same index describes the same call. The
    // value is read during the call and shows what a handler finds at that moment.
    void handlePropertyChanged (const juce::Identifier& changedProperty) override
    {
        changes.push_back (changedProperty.toString().toStdString());
        onMessageThread.add (juce::MessageManager::existsAndIsCurrentThread());
        valuesSeen.add (getPropertyValue());
    }

    void forget()
    {
        changes.clear();
        onMessageThread.clear();
        valuesSeen.clear();
    }

    std::vector<std::string> changes;
    juce::Array<bool> onMessageThread;
    juce::Array<juce::var> valuesSeen;
};

using Names = std::vector<std::string>;

class ValueTreeControlBaseTest : public ::testing::Test
{
protected:
    ControlTestServices services;
};

TEST_F (ValueTreeControlBaseTest, ReservedIdsAndNodeIdsResolveToTheirTrees)
{
    RecordingTreeControl session (&services), settings (&services), node (&services);
    session.attachToProperty (ZARValueTreeControlBase::sessionInfoTreeId, "X");
    settings.attachToProperty (ZARValueTreeControlBase::globalInfoTreeId, "X");
    node.attachToProperty (treeControlEffectNode, treeControlModBypass);

    // ValueTree equality compares the shared object behind the handles, not its contents, so an
    // equal-looking copy would fail here.
    EXPECT_EQ (session.getBoundTree(), services.session().getTree());
    EXPECT_EQ (session.getBoundTree().getType().toString(), "SessionInfo");
    EXPECT_EQ (settings.getBoundTree(), services.globalInfo->getTree());
    EXPECT_EQ (settings.getBoundTree().getType().toString(), "GLOBAL_INFO");
    EXPECT_EQ (node.getBoundTree(), services.effectNodeState());
}

TEST_F (ValueTreeControlBaseTest, SettingsTreeStaysBoundAfterLoadReplacedIt)
{
    const juce::Identifier key { "BINDING_TEST_KEY" };
    RecordingTreeControl control (&services);
    control.attachToProperty (ZARValueTreeControlBase::globalInfoTreeId, key);

    auto& settings = *services.globalInfo;
    settings.setProperty (key, 1);
    // This handle keeps the old tree object alive, so the replacement cannot reuse its address and
    // compare equal by accident.
    const auto before = control.getBoundTree();
    settings.save();
    settings.load();

    // load makes the parsed file the tree: another object, still the one the control resolves to.
    ASSERT_NE (settings.getTree(), before);
    EXPECT_EQ (control.getBoundTree(), settings.getTree());

    control.forget();
    // 2 differs from the 1 set earlier; a ValueTree sends no notification when the stored value
    // stays the same. A listener left on the old tree would record nothing.
    settings.getTree().setProperty (key, 2, nullptr);
    EXPECT_EQ (control.changes, Names { key.toString().toStdString() });
    EXPECT_EQ ((int) control.getPropertyValue(), 2);
}

TEST_F (ValueTreeControlBaseTest, AttachShowsTheStoredValueAtOnceAndMissingPropertiesReadZero)
{
    // Written before the control exists, so the recorded call can come from attaching alone.
    services.effectNodeState().setProperty (treeControlFlangerMode, 2, nullptr);
    RecordingTreeControl control (&services);
    control.attachToProperty (treeControlEffectNode, treeControlFlangerMode);

    ASSERT_EQ (control.changes, Names { "FlangerMode" });
    EXPECT_EQ ((int) control.valuesSeen[0], 2);

    RecordingTreeControl missing (&services);
    missing.attachToProperty (treeControlEffectNode, "NoSuchProperty");
    // An empty var also converts to 0, so the type check is what proves that a real integer comes
    // back.
    EXPECT_TRUE (missing.getPropertyValue().isInt());
    EXPECT_EQ ((int) missing.getPropertyValue(), 0);
}

TEST_F (ValueTreeControlBaseTest, OwnWriteComesBackSynchronouslyAndOtherPropertiesAreFiltered)
{
    RecordingTreeControl control (&services);
    control.attachToProperty (treeControlEffectNode, treeControlModBypass);
    control.forget();

    control.setPropertyValue (true);
    // No messages are run between the write and this check, so the call must have happened inside
    // setPropertyValue.
    ASSERT_EQ (control.changes, Names { "ModBypass" });
    EXPECT_TRUE ((bool) services.effectNodeState()[treeControlModBypass]);

    services.effectNodeState().setProperty (treeControlFlangerMode, 1, nullptr);
    EXPECT_EQ (control.changes.size(), 1u);
}

TEST_F (ValueTreeControlBaseTest, EmptyPropertyReportsEveryChangeOfTheTreeAndItsSubTrees)
{
    auto& tree = services.session().getTree();
    auto child = tree.getOrCreateChildWithName ("BindingTestChild", nullptr);

    RecordingTreeControl control (&services);
    // An empty identifier lifts the name filter. Changes in sub trees reach the listener too,
    // since a ValueTree passes them up to its parents, and are reported under their own name, here
    // Inner.
    control.attachToProperty (ZARValueTreeControlBase::sessionInfoTreeId, {});
    control.forget();

    tree.setProperty ("First", 1, nullptr);
    tree.setProperty ("Second", 2, nullptr);
    child.setProperty ("Inner", 3, nullptr);

    EXPECT_EQ (control.changes, (Names { "First", "Second", "Inner" }));
}

TEST_F (ValueTreeControlBaseTest, WorkerThreadChangeArrivesLaterOnTheMessageThread)
{
    RecordingTreeControl control (&services);
    control.attachToProperty (treeControlEffectNode, treeControlFlangerMode);
    control.forget();

    std::thread worker ([&]
                        { services.effectNodeState().setProperty (treeControlFlangerMode, 1, nullptr); });
    // Joining first means the write is over and no other thread touches the records while they are
    // checked; what remains is the message posted for the control.
    worker.join();

    EXPECT_TRUE (control.changes.empty());
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    ASSERT_EQ (control.changes, Names { "FlangerMode" });
    EXPECT_TRUE (control.onMessageThread[0]);
    EXPECT_EQ ((int) control.valuesSeen[0], 1);
}

TEST_F (ValueTreeControlBaseTest, WorkerThreadChangeReachesNothingWhenTheControlWasDestroyedFirst)
{
    int handled = 0;
    // Counts through a reference to a local of the test, because the control is already gone when
    // the count is read.
    struct CountingControl : ZARValueTreeControlBase
    {
        CountingControl (ZARProcessorInterface* p, int& n)
            : ZARValueTreeControlBase (p)
            , count (n) {}
        void handlePropertyChanged (const juce::Identifier&) override { ++count; }
        int& count;
    };

    auto control = std::make_unique<CountingControl> (&services, handled);
    control->attachToProperty (treeControlEffectNode, treeControlFlangerMode);
    handled = 0;

    std::thread worker ([&]
                        { services.effectNodeState().setProperty (treeControlFlangerMode, 2, nullptr); });
    worker.join();
    // Destroyed after the change was made and before messages are run: a message that still used
    // the control would reach a dead object.
    control.reset();

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (handled, 0);
}

TEST_F (ValueTreeControlBaseTest, DetachStopsListeningAndAllowsBindingAgain)
{
    RecordingTreeControl control (&services);
    control.attachToProperty (treeControlEffectNode, treeControlModBypass);
    control.detachFromProperty();
    EXPECT_TRUE (control.getTreeIds().isEmpty());
    EXPECT_TRUE (control.getBoundProperty().isNull());

    control.forget();
    services.effectNodeState().setProperty (treeControlModBypass, true, nullptr);
    EXPECT_TRUE (control.changes.empty());

    control.attachToProperty (ZARValueTreeControlBase::sessionInfoTreeId, "Other");
    services.session().getTree().setProperty ("Other", 5, nullptr);
    // One call comes from attaching, the second from writing 5.
    EXPECT_EQ (control.changes, (Names { "Other", "Other" }));
}

TEST_F (ValueTreeControlBaseTest, SecondAttachWithoutDetachKeepsTheFirstTree)
{
    RecordingTreeControl control (&services);
    control.attachToProperty (treeControlEffectNode, "Shared");
    control.attachToProperty (ZARValueTreeControlBase::sessionInfoTreeId, "Shared");

    // Both ids are kept in the order of attaching, yet the write of 7 lands in the first tree.
    EXPECT_EQ (control.getTreeIds(), (juce::Array<int> { treeControlEffectNode, ZARValueTreeControlBase::sessionInfoTreeId }));
    control.setPropertyValue (7);
    EXPECT_EQ ((int) services.effectNodeState()["Shared"], 7);
    EXPECT_FALSE (services.session().getTree().hasProperty ("Shared"));
}

TEST_F (ValueTreeControlBaseTest, StateChangeBracketWrapsWritesWhenAskedEvenToAMissingTree)
{
    RecordingTreeControl control (&services);
    control.wrapsInStateChange = true;
    control.attachToProperty (treeControlEffectNode, treeControlModBypass);
    control.setPropertyValue (true);

    RecordingTreeControl nowhere (&services);
    nowhere.wrapsInStateChange = true;
    // Node id 999 has no tree, so the write changes nothing, but begin and end must still come as
    // a pair.
    nowhere.attachToProperty (999, treeControlModBypass);
    EXPECT_FALSE (nowhere.getBoundTree().isValid());
    nowhere.setPropertyValue (true);

    // The first pair belongs to control, the second to nowhere. The whole log is compared, so an
    // extra event from attaching would fail too.
    const std::vector<std::string> bracketTwice { "beginStateChange", "endStateChange", "beginStateChange", "endStateChange" };
    EXPECT_EQ (services.log.events, bracketTwice);
}
} // namespace
