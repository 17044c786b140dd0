/*
 * Drives the modulation manager on the graph, parameters and message bus of a real plug-in
 * instance, while a locator swaps the analytics for counters and supplies a manager of the test's
 * own. Modulation settings are properties in the state tree of one effect node, named after the
 * parameter, the kind of setting and the slot, as in FrequencyModAmount1, and the tests read them
 * there as well as through the manager. A recorder placed where a control would be logs connection
 * and highlight notifications in order of arrival. The graph accepts no modulation connection, so
 * assignments are judged by their settings, notifications and highlights.
 */
#include "core/ZARMessageListener.h"
#include "core/ZARMessageManagerInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "state/ZARModulationManager.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "support/MessageLoop.h"
#include "support/ZARStubProcessor.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Indices as the parameter manager counts them, so a change in the order of the parameters has to
// be followed here. The voice count and the root note are the two that refuse modulation.
constexpr int managerInputGain = 0, managerDryWet = 2, managerNumVoices = 3, managerFrequency = 5, managerRootNote = 16;
// The node whose state tree holds the settings of the parameters used here.
constexpr juce::uint32 managerEffectNode = 3;

// Notes only the session counters; the other overrides do nothing beyond satisfying the interface.
// The tests expect kind 2 to rise with a new assignment and kind 3 with a conversion to depth
// modulation.
struct CountingAnalytics : ZARAnalyticsManagerInterface
{
    void sendEvent (std::string_view, nlohmann::json) override {}
    nlohmann::json& getSessionProperties() override { return properties; }
    void endNewSessionFunnel (ZARFunnelExitPoint) override {}
    void trackUiEvent (std::string_view, nlohmann::json) override {}
    void addAudioGeneratedTime (float) override {}
    void registerActivity (int) override {}
    void incrementSessionCounter (int kind) override { ++counters[kind]; }
    // Reading a kind with [] inserts it with the value 0, so a check that the map is empty has to
    // come before any such read.
    std::map<int, int> counters;
    nlohmann::json properties = nlohmann::json::object();
};

// The real plug-in's graph, parameters and bus, with analytics that count.
struct CountingLocator : ZARStubProcessor
{
    // Borrows the bus and the parameters of the real instance as plain pointers, so that instance
    // has to outlive the locator.
    explicit CountingLocator (ZARProcessorInterface& real)
        : plugin (real)
    {
        messageManager = real.getMessageManager();
        parameterManager = real.getParameterManager();
    }

    ZARAudioGraphManagerInterface* getAudioGraphManager() override { return plugin.getAudioGraphManager(); }
    ZARAnalyticsManagerInterface* getAnalyticsManager() override { return &analytics; }
    // Null until the fixture has built the manager, which itself needs the locator first.
    ZARModulationManager* getModulationManager() override { return manager.get(); }

    ZARProcessorInterface& plugin;
    CountingAnalytics analytics;
    // Declared last and therefore destroyed first, while the analytics and the plug-in reference
    // it may reach through the locator are still there.
    std::unique_ptr<ZARModulationManager> manager;
};

// What one control's widgets hear, in order: parameter notifications and highlight changes.
struct ControlRecorder : ZARParameter::Listener,
                         ZARModulationHighlightState::Listener
{
    ControlRecorder (ZARProcessorInterface* locator, ZARParameter& p)
        : ZARModulationHighlightState::Listener (locator)
        , parameter (p)
    {
        parameter.addListener (this);
    }
    // The parameter outlives the recorder, so a registration left behind would have it call a
    // destroyed object.
    ~ControlRecorder() override { parameter.removeListener (this); }

    // Value changes are left out, so the log holds just the two kinds of call whose order is
    // tested.
    void parameterValueChanged (const juce::String&) override {}
    void modulatorConnectionChanged (const juce::String&, int slot) override { calls.add ("connection" + juce::String (slot)); }
    void modulationHighlightChanged() override { calls.add ("highlight"); }

    ZARParameter& parameter;
    juce::StringArray calls;
};

class ZARModulationManagerTest : public testing::Test
{
protected:
    // The manager takes the address of the locator, so it is built in the body, once the locator
    // is complete.
    ZARModulationManagerTest() { locator.manager = std::make_unique<ZARModulationManager> (&locator); }

    ZARModulationManager& manager() { return *locator.manager; }
    ZARParameter& parameter (int index) { return *plugin.getParameterManager()->getParameter (index); }
    // A ValueTree is a handle to shared data, so setting a property on the returned tree changes
    // the node itself. Several tests prepare their settings in this way.
    juce::ValueTree nodeState() { return plugin.getAudioGraphManager()->getProcessorNode (managerEffectNode)->getState(); }
    juce::var property (const juce::String& name) { return nodeState().getProperty (juce::Identifier (name)); }

    VeloxenAudioProcessor plugin;
    // Declared after the plug-in it borrows from, so it is also destroyed before it.
    CountingLocator locator { plugin };
};
} // namespace

//==============================================================================
TEST_F (ZARModulationManagerTest, TheInstancesManagerIsBuiltAndReachable)
{
    // This is the manager the plug-in built for itself, not the one the fixture made. Its write
    // still shows in the same node state.
    auto* own = plugin.getModulationManager();
    ASSERT_NE (own, nullptr);
    own->setModulationAmount (managerFrequency, 1, 0.5f);
    EXPECT_EQ ((double) property ("FrequencyModAmount1"), 0.5);
    EXPECT_EQ (own->getModulationAmount (managerFrequency, 1), 0.5f);
}

TEST_F (ZARModulationManagerTest, ANewAssignmentStartsAQuarterUpOrAtTheRoomLeft)
{
    // The expected amount is the smaller of 0.25 and the room left up to 1: a value of 0.5 gives
    // 0.25, 0.9 gives 0.1 and 1.0 gives 0.
    const std::pair<float, float> cases[] { { 0.5f, 0.25f }, { 0.9f, 0.1f }, { 1.0f, 0.0f }, { 0.75f, 0.25f }, { 0.0f, 0.25f } };

    // Every case gets a slot of its own, 1 to 5, so no amount from an earlier case is in the way.
    int slot = 1;
    for (const auto& [value, expected] : cases)
    {
        parameter (managerDryWet).setValue (value);
        manager().connectModulator (managerDryWet, slot);
        EXPECT_NEAR ((double) property ("DryWetModAmount" + juce::String (slot)), expected, 1.0e-6) << "value " << value;
        ++slot;
    }
    // All five count as assignments, even the one at value 1.0 that starts with an amount of 0.
    EXPECT_EQ (locator.analytics.counters[2], 5);
}

TEST_F (ZARModulationManagerTest, UnmodulatableParametersRefuseAnAssignment)
{
    for (const int index : { managerNumVoices, managerRootNote })
    {
        // The copy has to be a deep one. A second handle would refer to the same data and compare
        // as equal whatever happened.
        const auto before = nodeState().createCopy();
        ControlRecorder control (&locator, parameter (index));
        // Cleared first, so that an edit made by the refused call would show.
        parameter (index).changed = false;

        manager().connectModulator (index, 2);

        EXPECT_TRUE (nodeState().isEquivalentTo (before));
        EXPECT_TRUE (control.calls.isEmpty());
        EXPECT_FALSE (parameter (index).changed.load());
        EXPECT_EQ (manager().getHighlightState().getSelectedModulator(), -1);
    }
    // The refusal comes before the counting, so not even a zero entry may exist.
    EXPECT_TRUE (locator.analytics.counters.empty());
}

// Every kind of a slot, and the same slot of two parameters, are properties of their own.
TEST_F (ZARModulationManagerTest, NoTwoSettingsShareAProperty)
{
    // Slot 3 is used throughout, so a property name that lacked the parameter or the kind of
    // setting would collide here.
    manager().setModulationAmount (managerFrequency, 3, 0.6f);
    manager().setModulationAmount (managerInputGain, 3, -0.2f);
    manager().setBiPolar (managerFrequency, 3, true);
    // No amount was set for this parameter, so the range that results is 0 and the check below
    // looks for the property, not its value.
    manager().convertToDepthModulation (managerDryWet, 3);

    EXPECT_FLOAT_EQ (manager().getModulationAmount (managerFrequency, 3), 0.6f);
    EXPECT_FLOAT_EQ (manager().getModulationAmount (managerInputGain, 3), -0.2f);
    EXPECT_TRUE (manager().isBiPolar (managerFrequency, 3));
    EXPECT_FALSE (manager().isBiPolar (managerInputGain, 3));
    EXPECT_FALSE (manager().isBypassed (managerFrequency, 3));
    EXPECT_EQ (manager().getDepthModRange (managerFrequency, 3), 0.0f);

    EXPECT_TRUE (nodeState().hasProperty ("FrequencyModAmount3"));
    EXPECT_TRUE (nodeState().hasProperty ("FrequencyModBiPolar3"));
    EXPECT_TRUE (nodeState().hasProperty ("InputGainModAmount3"));
    EXPECT_TRUE (nodeState().hasProperty ("DryWetDepthModRange3"));
    // A bare slot number would be the name left over if the parameter and the kind were lost from
    // it.
    EXPECT_FALSE (nodeState().hasProperty ("3"));
}

TEST_F (ZARModulationManagerTest, RemovingADepthModulationFoldsTheRangeIntoTheAmount)
{
    struct Case
    {
        float amount, range, expected;
    };
    // The range is added to the amount and the sum held within -1 and 1: 0.2 and 0.3 give 0.5, 0.5
    // and 0.7 give 1.2 and so 1.0, -0.5 and -0.7 give -1.0. When the signs are opposed, as with
    // -0.5 and 0.7, the amount stays as it was.
    const Case cases[] { { 0.0f, 0.4f, 0.4f }, { 0.5f, 0.7f, 1.0f }, { -0.5f, 0.7f, -0.5f }, { -0.5f, -0.7f, -1.0f }, { 0.2f, 0.3f, 0.5f } };

    for (const auto& c : cases)
    {
        // Written straight into the node state, so the case does not depend on a conversion. The
        // null argument keeps the write out of any undo history.
        nodeState().setProperty ("FrequencyDepthModRange4", (double) c.range, nullptr);
        manager().setModulationAmount (managerFrequency, 4, c.amount);

        manager().removeDepthModulation (managerFrequency, -1, 4);

        EXPECT_NEAR ((double) property ("FrequencyModAmount4"), c.expected, 1.0e-6) << c.amount << " + " << c.range;
        // The range has to end at 0, or a second removal would add it to the amount again.
        EXPECT_EQ ((double) property ("FrequencyDepthModRange4"), 0.0);
    }
}

TEST_F (ZARModulationManagerTest, ConvertingToDepthModulationMovesTheAmountIntoTheRange)
{
    manager().setModulationAmount (managerFrequency, 2, 0.3f);
    manager().convertToDepthModulation (managerFrequency, 2);

    // The amount went in as the float 0.3f, which differs slightly from the double 0.3, so this
    // comparison needs a tolerance. The emptied amount is exactly 0 and needs none.
    EXPECT_NEAR ((double) property ("FrequencyDepthModRange2"), 0.3, 1.0e-6);
    EXPECT_EQ ((double) property ("FrequencyModAmount2"), 0.0);
    EXPECT_EQ (locator.analytics.counters[3], 1);
    // A conversion is counted as kind 3 alone and must not pass for a new assignment as well.
    EXPECT_EQ (locator.analytics.counters[2], 0);
}

TEST_F (ZARModulationManagerTest, RemovingAnAssignmentClearsItsSettings)
{
    // Plants a value other than zero or false in all four settings, so each of them shows whether
    // the removal cleared it.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, juce::var>> {
             { "FrequencyModAmount6", 0.7 }, { "FrequencyModBypass6", true }, { "FrequencyModBiPolar6", true }, { "FrequencyModRemapSkew6", 0.3 } })
        nodeState().setProperty (name, value, nullptr);

    // Selected beforehand to show what the removal leaves: the highlight drops to -1, while slot 6
    // remains the displayed modulator.
    manager().getHighlightState().setSelectedModulator (6);
    manager().removeModulation (managerFrequency, 6);

    EXPECT_EQ ((double) property ("FrequencyModAmount6"), 0.0);
    EXPECT_FALSE ((bool) property ("FrequencyModBypass6"));
    EXPECT_FALSE ((bool) property ("FrequencyModBiPolar6"));
    EXPECT_EQ ((double) property ("FrequencyModRemapSkew6"), 0.0);
    EXPECT_EQ (manager().getHighlightState().getHighlightedModulator(), -1);
    EXPECT_EQ (manager().getHighlightState().getDisplayedModulator(), 6);
}

// Slots 1 and 2 share their channel numbers with the node's audio inputs; removing them must not
// take the audio connection for a depth modulation and fold a stale range into the amount.
TEST_F (ZARModulationManagerTest, RemovingAnAssignmentOnAnAudioChannelNumberIsLikeAnyOther)
{
    // Slot n maps to input channel n - 1, so slot 1 falls on channel 0. The audio connection has
    // to be there, or the test would prove nothing.
    ASSERT_TRUE (plugin.getAudioGraphManager()->isNodeInputConnected (managerEffectNode, 0));

    // Slots 1 and 2 lie on audio channel numbers; slot 5 is the ordinary case to compare with.
    for (const int slot : { 1, 2, 5 })
    {
        const auto suffix = juce::String (slot);
        manager().setModulationAmount (managerFrequency, slot, 0.3f);
        // Leaves the amount at 0 and the range at 0.3 with no depth modulation connected, which is
        // the stale range in question.
        manager().convertToDepthModulation (managerFrequency, slot);
        // Made after the conversion, so its log starts with the removal.
        ControlRecorder control (&locator, parameter (managerFrequency));

        manager().removeModulation (managerFrequency, slot);

        // An ordinary removal leaves the range at 0.3 and the amount at 0. Had the audio
        // connection been taken for a depth modulation, the range would have been folded in,
        // giving an amount of 0.3 and a range of 0.
        EXPECT_EQ ((double) property ("FrequencyModAmount" + suffix), 0.0) << slot;
        EXPECT_NEAR ((double) property ("FrequencyDepthModRange" + suffix), 0.3, 1.0e-6) << slot;
        EXPECT_EQ (control.calls.joinIntoString (","), "connection" + suffix + ",highlight") << slot;
    }
}

// The control hears of the connection and the highlight in the order its widgets repaint in.
TEST_F (ZARModulationManagerTest, ControlsHearEachEditInOrder)
{
    ControlRecorder control (&locator, parameter (managerFrequency));

    parameter (managerFrequency).changed = false;
    manager().connectModulator (managerFrequency, 2);
    EXPECT_EQ (control.calls, juce::StringArray ({ "connection2", "highlight" }));
    EXPECT_TRUE (parameter (managerFrequency).changed.load());

    control.calls.clear();
    manager().convertToDepthModulation (managerFrequency, 3);
    // The conversion is the exception: it reports the highlight before the connection, while the
    // other three edits report the connection first.
    EXPECT_EQ (control.calls, juce::StringArray ({ "highlight", "connection3" }));

    control.calls.clear();
    manager().removeDepthModulation (managerFrequency, 3, 3);
    EXPECT_EQ (control.calls, juce::StringArray ({ "connection3", "highlight" }));

    control.calls.clear();
    manager().removeModulation (managerFrequency, 2);
    EXPECT_EQ (control.calls, juce::StringArray ({ "connection2", "highlight" }));
}

// This product has no modulation source node: the graph refuses every assignment's connection.
TEST_F (ZARModulationManagerTest, NoConnectionComesIntoBeing)
{
    auto* graph = plugin.getAudioGraphManager();
    const auto connectionsBefore = graph->getGraphState ("Connections").getNumChildren();

    // Slot 0 is tried as well; it maps to channel -1 and must be refused without harm.
    for (int slot : { 0, 1, 3 })
    {
        manager().connectModulator (managerFrequency, slot);
        EXPECT_FALSE (graph->isConnected (ZARModulationManager::modulationSourceNode, 0, managerEffectNode, slot - 1));
    }
    // Counting the stored connections also catches one made between other nodes or channels than
    // those asked about above.
    EXPECT_EQ (graph->getGraphState ("Connections").getNumChildren(), connectionsBefore);

    // Covers indices 0 to 16, the last being the root note.
    for (int p = 0; p < 17; ++p)
        for (int slot : { 0, 1, 2, 7 })
            EXPECT_FALSE (manager().canConnectModulator (p, slot)) << p << "/" << slot;
}

TEST_F (ZARModulationManagerTest, AFinishedPresetLoadResetsTheHighlightButKeepsTheSelection)
{
    auto& highlight = manager().getHighlightState();
    manager().connectModulator (managerFrequency, 2);
    ASSERT_EQ (highlight.getHighlightedModulator(), 2);

    // Neither the start of a load nor the end of a sub-preset load may reset the highlight. The
    // test runs no message loop before it looks, so the manager has to react while the message is
    // being posted.
    plugin.getMessageManager()->postMessage ("PRESET_LOAD_STARTED");
    plugin.getMessageManager()->postMessage ("SUB_PRESET_LOAD_FINISHED", "x");
    EXPECT_EQ (highlight.getHighlightedModulator(), 2);

    plugin.getMessageManager()->postMessage ("PRESET_LOAD_FINISHED", true);
    // The highlight goes back to none and its default is restored, but slot 2 stays on display, so
    // the user keeps the view that was open.
    EXPECT_EQ (highlight.getHighlightedModulator(), -1);
    EXPECT_EQ (highlight.getDefaultHighlightedModulator(), highlight.getDefaultModulator());
    EXPECT_EQ (highlight.getDisplayedModulator(), 2);
}

TEST_F (ZARModulationManagerTest, BypassChangesReachRegisteredListenersOnly)
{
    struct BypassRecorder : ZARModulationManager::Listener
    {
        using ZARModulationManager::Listener::Listener;
        void connectionBypassChanged (int p, int slot) override { heard.push_back ({ p, slot }); }
        std::vector<std::pair<int, int>> heard;
    };

    BypassRecorder first (&locator);
    {
        // Lives for this scope alone. Its destruction has to end the registration, or the message
        // sent below would reach a destroyed listener.
        BypassRecorder gone (&locator);
    }
    manager().sendConnectionBypassChangedMessage (managerFrequency, 4);
    EXPECT_EQ (first.heard, (std::vector<std::pair<int, int>> { { managerFrequency, 4 } }));
}

TEST_F (ZARModulationManagerTest, NoQuickViewIsEverRequested)
{
    struct QuickViewWatcher : ZARMessageListener
    {
        explicit QuickViewWatcher (ZARProcessorInterface* p)
            : ZARMessageListener (p)
            , bus (p->getMessageManager())
        {
            bus->addListener ("SHOW_MODULATOR_QUICK_VIEW", this);
            addListenedMessage ("SHOW_MODULATOR_QUICK_VIEW");
        }
        void messageReceived (const ZARMessage*) override { ++requests; }
        ZARMessageManagerInterface* bus;
        int requests = 0;
    };

    QuickViewWatcher watcher (&plugin);
    auto& quickView = manager().getQuickViewState();
    // Fills in the slots and the anchor beforehand, so the missing request cannot be put down to
    // an empty state.
    quickView.quickViewSlots = { 2, 3 };
    quickView.quickViewAnchor = 3;

    manager().connectModulator (managerFrequency, 2);
    quickView.requestQuickView (managerFrequency, 2);
    quickView.requestQuickView (managerNumVoices, 2);
    // An index without a parameter has to be tolerated too.
    quickView.requestQuickView (-1, 2);
    // Posted messages are delivered by the loop. Without running it, the count would be 0 even if
    // a request had been posted.
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (watcher.requests, 0);
}

// Without a graph there is no node state: writes change nothing and reads answer zero.
TEST (ZARModulationManagerWithoutGraph, ReadsZeroAndWritesNothing)
{
    VeloxenAudioProcessor plugin;
    // The locator is given parameters but no graph, so the manager can find the parameter and yet
    // has nowhere to store its settings.
    ZARStubProcessor locator;
    locator.parameterManager = plugin.getParameterManager();
    ZARModulationManager manager (&locator);

    manager.setModulationAmount (managerFrequency, 1, 0.5f);
    manager.setBiPolar (managerFrequency, 1, true);
    // Must not give up at the missing graph: the amount cannot be stored, yet the call still has
    // to go on and select slot 1.
    manager.connectModulator (managerFrequency, 1);
    EXPECT_EQ (manager.getModulationAmount (managerFrequency, 1), 0.0f);
    EXPECT_FALSE (manager.isBiPolar (managerFrequency, 1));
    EXPECT_FALSE (manager.isBypassed (managerFrequency, 1));
    EXPECT_FALSE (manager.canConnectModulator (managerFrequency, 1));
    // The highlight still follows the widgets' request.
    EXPECT_EQ (manager.getHighlightState().getSelectedModulator(), 1);
}
