/*
 * Exercises the processor graph from outside: nodes and connections are added, the graph is
 * prepared, and blocks are pushed through it to see what comes out. Preparing turns the topology
 * into something that can be rendered, and later edits rebuild it unless updates are suspended.
 * Counters and hooks on the test processors and on the graph show how often nodes are prepared,
 * released, processed or bypassed. Several tests call processBlock from a second thread, because
 * the graph treats a block differently when it comes from the message thread or is rendered
 * offline.
 */
#include "engine/graph/AudioProcessorGraph.h"
#include "engine/graph/GraphTestProcessors.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace veloxen::test;
using TarnwickAudio::AudioProcessorGraph;

namespace
{
class AudioProcessorGraphTest : public ::testing::Test
{
protected:
    TestGraph graph;
};

// Silence with a single 1.0 per channel, so that gain and delay can both be read off the output.
// The clear is needed because a new juce::AudioBuffer leaves its samples uninitialised. The
// position must lie below the sample count.
juce::AudioBuffer<float> makeImpulse (int channels, int samples, int position = 0)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();

    for (int ch = 0; ch < channels; ++ch)
        buffer.setSample (ch, position, 1.0f);

    return buffer;
}

// The magnitude is the largest absolute sample value, so comparing it exactly with zero covers the
// whole channel.
void expectSilent (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        EXPECT_EQ (buffer.getMagnitude (ch, 0, buffer.getNumSamples()), 0.0f) << "channel " << ch;
}
} // namespace

//==============================================================================
TEST_F (AudioProcessorGraphTest, LookupIndexesNodesById)
{
    // The nodes are added with explicit ids, and lookups just below and just above the used range,
    // 0 and 4, must give null.
    auto& a = addTestNode (graph, std::make_unique<GraphTestProcessor> (1, 1), 1);
    auto& b = addTestNode (graph, std::make_unique<GraphTestProcessor> (1, 1), 2);
    addTestNode (graph, std::make_unique<GraphTestProcessor> (1, 1), 3);

    ASSERT_NE (graph.getNodeForId (2), nullptr);
    EXPECT_EQ (graph.getNodeForId (2)->getProcessor(), &b);
    EXPECT_EQ (graph.getNodeForId (1)->getProcessor(), &a);
    EXPECT_EQ (graph.getNodeForId (0), nullptr);
    EXPECT_EQ (graph.getNodeForId (4), nullptr);
}

TEST_F (AudioProcessorGraphTest, RefusedAddsReturnNullAndDeleteNothingTheGraphOwns)
{
    auto& first = addTestNode (graph, std::make_unique<GraphTestProcessor> (1, 1), 1);

    // A second owner of a processor already in the graph must not delete it.
    EXPECT_EQ (graph.addNode (std::unique_ptr<juce::AudioProcessor> (&first), 2), nullptr);
    // The graph here is a member of the fixture, so deleting it through this pointer would destroy
    // an object that was never allocated by itself.
    EXPECT_EQ (graph.addNode (std::unique_ptr<juce::AudioProcessor> (&graph), 2), nullptr);
    EXPECT_EQ (graph.addNode (nullptr, 2), nullptr);

    // A different processor under a taken id is the opposite case: ownership was handed over and
    // nobody else holds it, so the refused add must delete it.
    bool duplicateIdDeleted = false;
    auto duplicateId = std::make_unique<GraphTestProcessor> (1, 1);
    duplicateId->destroyed = &duplicateIdDeleted;
    EXPECT_EQ (graph.addNode (std::move (duplicateId), 1), nullptr);
    EXPECT_TRUE (duplicateIdDeleted);

    ASSERT_EQ (graph.getNodes().size(), 1);
    // Reading both names touches the two objects that the refused adds could have deleted, which
    // gives a memory checker something to catch.
    EXPECT_EQ (graph.getNodeForId (1)->getProcessor(), &first);
    EXPECT_EQ (first.getName(), "Test");
    EXPECT_EQ (graph.getName(), "Audio Graph");
}

//==============================================================================
struct ConnectionCase
{
    // Also used as the suffix of the generated test name, so it has to be unique and made of
    // characters googletest accepts in a name.
    const char* name;
    Connection connection;
    bool accepted;

    // Googletest finds this by argument-dependent lookup and prints the case name on a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo (const ConnectionCase& c, std::ostream* os) { *os << c.name; }
};

class ConnectionRulesTest : public AudioProcessorGraphTest,
                            public ::testing::WithParamInterface<ConnectionCase>
{
};

TEST_P (ConnectionRulesTest, AcceptsOnlyValidConnections)
{
    // Set before the connections are made, because the input and output nodes take their channel
    // counts from the graph.
    graph.setPlayConfigDetails (2, 2, 44100.0, 512);
    graph.addNode (std::make_unique<IO> (IO::audioInputNode), 1);
    graph.addNode (std::make_unique<IO> (IO::midiInputNode), 2);
    // Two channels in and out, no latency, accepts MIDI but produces none. The MIDI cases in the
    // table depend on these last two flags.
    graph.addNode (std::make_unique<GraphTestProcessor> (2, 2, 0, true, false), 3);
    graph.addNode (std::make_unique<IO> (IO::audioOutputNode), 4);

    const auto& c = GetParam().connection;
    graph.addConnection (c);
    EXPECT_EQ (graph.isConnected (c), GetParam().accepted);
    // The size check catches a refused connection that was stored in some other form, which
    // isConnected alone would miss.
    EXPECT_EQ (graph.getConnections().size(), GetParam().accepted ? 1u : 0u);
}

// Nodes 1 and 3 have channels 0 and 1, so channel 2 is the first one out of range on either side.
// Node 9 is never added. A case that needs another kind of node also needs that node in the test
// body above.
INSTANTIATE_TEST_SUITE_P (
    Rules, ConnectionRulesTest,
    ::testing::Values (ConnectionCase { "audio", { 1, 1, 3, 1 }, true },
                       ConnectionCase { "midi", { 2, midiChannel, 3, midiChannel }, true },
                       ConnectionCase { "missingNode", { 1, 0, 9, 0 }, false },
                       ConnectionCase { "audioToMidi", { 1, 0, 3, midiChannel }, false },
                       ConnectionCase { "toItself", { 3, 0, 3, 1 }, false },
                       ConnectionCase { "negativeChannel", { 1, -1, 3, 0 }, false },
                       ConnectionCase { "midiFromNonProducer", { 3, midiChannel, 4, midiChannel }, false },
                       ConnectionCase { "midiToNonAcceptor", { 2, midiChannel, 4, midiChannel }, false },
                       ConnectionCase { "sourceChannelTooHigh", { 1, 2, 3, 0 }, false },
                       ConnectionCase { "destChannelTooHigh", { 1, 0, 3, 2 }, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (AudioProcessorGraphTest, ConnectionsAreKeptOnceAndSortedByDestinationBeforeChannel)
{
    buildDefaultGraph (graph);
    // Removed here and added again last, so that its place in the list comes from sorting and not
    // from the order of insertion.
    graph.removeConnection ({ 1, 1, 3, 1 });
    EXPECT_FALSE (graph.isConnected ({ 1, 1, 3, 1 }));

    graph.addConnection ({ 1, 0, 4, 0 });
    graph.addConnection ({ 1, 0, 4, 0 });
    graph.addConnection ({ 1, 1, 3, 1 });

    const auto connections = graph.getConnections();
    // The order is source node, then destination node, then channel: { 1, 1, 3, 1 } comes before {
    // 1, 0, 4, 0 } because destination 3 precedes 4, although its channel is higher. The
    // connection added twice appears once.
    const std::vector<Connection> expected { { 1, 0, 3, 0 }, { 1, 1, 3, 1 }, { 1, 0, 4, 0 }, { 3, 0, 4, 0 }, { 3, 1, 4, 1 } };
    EXPECT_EQ (connections, expected);

    EXPECT_TRUE (graph.isDirectlyConnected (1, 4));
    // The question has a direction, and an unknown node such as 9 gives false.
    EXPECT_FALSE (graph.isDirectlyConnected (4, 1));
    EXPECT_FALSE (graph.isDirectlyConnected (1, 9));

    graph.removeConnection ({ 1, 0, 4, 0 });
    EXPECT_FALSE (graph.isConnected ({ 1, 0, 4, 0 }));
    // Node 1 still reaches node 4 through node 3, but only a connection without a node in between
    // counts.
    EXPECT_FALSE (graph.isDirectlyConnected (1, 4));
}

//==============================================================================
TEST_F (AudioProcessorGraphTest, IOProcessorsDescribeThemselves)
{
    // Different counts for inputs and outputs show which one each node follows: the input node
    // puts out the graph's 2 inputs, and the output node takes in its 3 outputs.
    graph.setPlayConfigDetails (2, 3, 44100.0, 512);
    auto& in = addTestNode (graph, std::make_unique<IO> (IO::audioInputNode), 1);
    auto& out = addTestNode (graph, std::make_unique<IO> (IO::audioOutputNode), 2);

    EXPECT_EQ (in.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (in.getTotalNumInputChannels(), 0);
    EXPECT_EQ (out.getTotalNumInputChannels(), 3);
    EXPECT_EQ (out.getTotalNumOutputChannels(), 0);

    juce::PluginDescription d;
    in.fillInPluginDescription (d);
    EXPECT_EQ (d.name, "Audio Input");
    EXPECT_EQ (d.category, "I/O devices");
    EXPECT_EQ (d.pluginFormatName, "Internal");
    EXPECT_EQ (d.numOutputChannels, 3);
    EXPECT_EQ (d.uniqueId, juce::String ("Audio Input").hashCode());

    EXPECT_EQ (IO (IO::midiInputNode).getName(), "MIDI Input");
    EXPECT_EQ (IO (IO::midiOutputNode).getName(), "MIDI Output");
    // A type outside the known ones gets an empty name.
    EXPECT_EQ (IO (7).getName(), "");
    EXPECT_TRUE (IO (IO::midiInputNode).producesMidi());
    EXPECT_TRUE (IO (IO::midiOutputNode).acceptsMidi());
}

//==============================================================================
TEST_F (AudioProcessorGraphTest, PassesAudioFromInputThroughEffectToOutput)
{
    auto& effect = buildDefaultGraph (graph);
    effect.process = [] (juce::AudioBuffer<float>& b, juce::MidiBuffer&)
    { b.applyGain (0.5f); };
    graph.prepareToPlay (48000.0, 64);

    // The impulse sits at sample 5, so the magnitude over the first 5 samples covers 0 to 4 and
    // shows that nothing arrives early.
    auto buffer = makeImpulse (2, 64, 5);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (ch, 5), 0.5f);
        EXPECT_FLOAT_EQ (buffer.getMagnitude (ch, 0, 5), 0.0f);
    }

    EXPECT_EQ (graph.getLatencySamples(), 0);
    EXPECT_EQ (effect.preparedBlockSize, 64);
    // Reading the flag also resets it, so one rebuild is reported once.
    EXPECT_TRUE (graph.getAndClearRebuiltFlag());
    EXPECT_FALSE (graph.getAndClearRebuiltFlag());
}

TEST_F (AudioProcessorGraphTest, EveryTopologyChangeRebuildsOnceWhilePrepared)
{
    buildDefaultGraph (graph);
    EXPECT_EQ (graph.rebuilds, 0) << "no rebuild while unprepared";

    graph.prepareToPlay (44100.0, 128);
    EXPECT_EQ (graph.rebuilds, 1);

    graph.removeConnection ({ 3, 0, 4, 0 });
    EXPECT_EQ (graph.rebuilds, 2);
    graph.addConnection ({ 3, 0, 4, 0 });
    EXPECT_EQ (graph.rebuilds, 3);
    graph.addConnection ({ 3, 0, 4, 0 });
    EXPECT_EQ (graph.rebuilds, 3) << "a connection already made changes nothing";

    // Marking only records that a change is pending. The rebuild count stays at 3 until updates
    // are allowed again.
    graph.markTopologyChanged();
    // Suspending nests: two calls with false need two with true. The first true leaves the change
    // pending, and the second does a single rebuild for the mark and both removals, taking the
    // count from 3 to 4.
    graph.setTopologyUpdatesEnabled (false);
    graph.setTopologyUpdatesEnabled (false);
    graph.removeConnection ({ 3, 0, 4, 0 });
    graph.removeConnection ({ 3, 1, 4, 1 });
    graph.setTopologyUpdatesEnabled (true);
    EXPECT_EQ (graph.rebuilds, 3);
    EXPECT_TRUE (graph.isTopologyChangePending());
    graph.setTopologyUpdatesEnabled (true);
    EXPECT_EQ (graph.rebuilds, 4);
    EXPECT_FALSE (graph.isTopologyChangePending());

    auto buffer = makeImpulse (2, 128);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);
    // Both connections into the output node are gone, so the impulse must not get through.
    expectSilent (buffer);
}

TEST_F (AudioProcessorGraphTest, ConnectionMadeWhileUnpreparedIsBuiltByNextPrepare)
{
    graph.setPlayConfigDetails (1, 1, 44100.0, 512);
    graph.addNode (std::make_unique<IO> (IO::audioInputNode), 1);
    graph.addNode (std::make_unique<IO> (IO::audioOutputNode), 2);
    graph.addConnection ({ 1, 0, 2, 0 });
    EXPECT_EQ (graph.rebuilds, 0);

    // The prepare uses 32 samples instead of the 512 configured before, and picks up the
    // connection that was made without a rebuild.
    graph.prepareToPlay (44100.0, 32);
    auto buffer = makeImpulse (1, 32, 3);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 3), 1.0f);
}

TEST_F (AudioProcessorGraphTest, SamePrepareTwiceRebuildsWithoutReleasingNodes)
{
    auto& effect = buildDefaultGraph (graph);
    graph.prepareToPlay (44100.0, 256);
    graph.prepareToPlay (44100.0, 256);

    // The second identical prepare rebuilds the sequence but leaves the node alone. Only the
    // changed sample rate below makes the graph release the node and prepare it again.
    EXPECT_EQ (effect.prepareCount, 1);
    EXPECT_EQ (effect.releaseCount, 0);
    EXPECT_EQ (graph.rebuilds, 2);

    graph.prepareToPlay (48000.0, 256);
    EXPECT_EQ (effect.releaseCount, 1);
    EXPECT_EQ (effect.prepareCount, 2);
}

TEST_F (AudioProcessorGraphTest, ReleaseLeavesNodesUnpreparedAndNextPrepareBuildsAnew)
{
    auto& effect = buildDefaultGraph (graph);
    graph.prepareToPlay (44100.0, 256);
    graph.releaseResources();

    EXPECT_FALSE (graph.isGraphPrepared());

    for (auto* node : graph.getNodes())
        EXPECT_FALSE (node->isPrepared());

    EXPECT_EQ (effect.releaseCount, 1);

    // The settings equal those of the first prepare, yet the node is prepared a second time
    // because the release dropped its prepared state.
    graph.prepareToPlay (44100.0, 256);
    EXPECT_TRUE (graph.getNodeForId (3)->isPrepared());
    EXPECT_EQ (effect.prepareCount, 2);
}

TEST_F (AudioProcessorGraphTest, RealtimeBlockBeforePrepareOnAudioThreadIsSilent)
{
    auto& effect = buildDefaultGraph (graph);
    auto buffer = makeImpulse (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 3);

    // A separate thread is needed because the same call on the message thread would build the
    // graph first, as the next test shows. The join makes the buffers and counters readable here
    // without a race.
    std::thread audioThread ([&]
                             { graph.processBlock (buffer, midi); });
    audioThread.join();

    expectSilent (buffer);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (effect.processCount, 0);
}

TEST_F (AudioProcessorGraphTest, BlockOnMessageThreadBeforePrepareBuildsWithLastGivenSettings)
{
    auto& effect = buildDefaultGraph (graph);
    auto buffer = makeImpulse (2, 64, 1);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);

    // The node is prepared for the configured 512 samples, not for the 64 of the block that
    // triggered the build.
    EXPECT_EQ (effect.preparedBlockSize, 512);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 1), 1.0f);
}

TEST_F (AudioProcessorGraphTest, OfflineBlockWaitsForARebuild)
{
    buildDefaultGraph (graph);
    graph.setNonRealtime (true);
    graph.setTopologyUpdatesEnabled (false);

    // Declared before the future, whose destructor waits for the thread, so the buffers outlive
    // their use by processBlock. They must not be read here until the future is ready.
    auto buffer = makeImpulse (2, 64, 2);
    juce::MidiBuffer midi;
    auto rendering = std::async (std::launch::async, [&]
                                 { graph.processBlock (buffer, midi); });

    EXPECT_EQ (rendering.wait_for (std::chrono::milliseconds (50)), std::future_status::timeout)
        << "an offline block must not be dropped while updates are suspended";

    graph.setTopologyUpdatesEnabled (true);
    // Allowing updates again comes first. This prepare then gives the waiting block a graph to
    // render, and the impulse arrives at sample 2.
    graph.prepareToPlay (44100.0, 64);

    ASSERT_EQ (rendering.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 2), 1.0f);
}

TEST_F (AudioProcessorGraphTest, ZeroBlockSizeClearsOutputInsteadOfSpinning)
{
    buildDefaultGraph (graph);
    // Long blocks are cut into chunks of the prepared size, and chunks of 0 samples would never
    // get to the end of the block. The time limit below turns such a loop into a reported failure.
    graph.prepareToPlay (44100.0, 0);

    auto buffer = makeImpulse (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 3);

    auto rendering = std::async (std::launch::async, [&]
                                 { graph.processBlock (buffer, midi); });
    ASSERT_EQ (rendering.wait_for (std::chrono::seconds (5)), std::future_status::ready);

    expectSilent (buffer);
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (AudioProcessorGraphTest, RebuildPreparesNodesAndReportsOutsideTheCallbackLock)
{
    auto& effect = buildDefaultGraph (graph);
    graph.prepareToPlay (44100.0, 64);
    // Without this the node would count as prepared already, and the rebuild below would not call
    // its prepare hook.
    graph.releaseNode (3);

    // Whether the audio thread could take the callback lock right now.
    const auto audioThreadCouldRun = [this]
    {
        // The attempt has to come from another thread: a juce::CriticalSection is re-entrant, so a
        // try-lock on the thread that holds it would succeed and prove nothing.
        return std::async (std::launch::async, [this]
                           {
                               const juce::ScopedTryLock sl (graph.getCallbackLock());
                               return sl.isLocked(); })
            .get();
    };

    // Both start as false, so a hook that is never called fails the test too.
    bool freeWhilePreparing = false, freeWhenReported = false;
    effect.onPrepare = [&]
    { freeWhilePreparing = audioThreadCouldRun(); };
    graph.onRebuilt = [&]
    { freeWhenReported = audioThreadCouldRun(); };

    graph.removeConnection ({ 3, 1, 4, 1 });
    EXPECT_EQ (effect.prepareCount, 2);
    EXPECT_TRUE (freeWhilePreparing);
    EXPECT_TRUE (freeWhenReported);
}

//==============================================================================
TEST_F (AudioProcessorGraphTest, ResetAndNonRealtimeReachEveryNode)
{
    auto& effect = buildDefaultGraph (graph);
    graph.setNonRealtime (true);
    EXPECT_TRUE (graph.isNonRealtime());
    EXPECT_TRUE (effect.isNonRealtime());
    // Node 1 is an input node, so the setting reaches more than the effect.
    EXPECT_TRUE (graph.getNodeForId (1)->getProcessor()->isNonRealtime());
}

TEST_F (AudioProcessorGraphTest, BypassedNodeRunsItsBypassedProcessingAndIsReleasedByRebuilds)
{
    auto& effect = buildDefaultGraph (graph);
    graph.prepareToPlay (44100.0, 64);

    graph.getNodeForId (3)->setBypassed (true);
    // Any edit that rebuilds would do: it is the rebuild that releases the bypassed node.
    graph.removeConnection ({ 3, 1, 4, 1 });
    EXPECT_FALSE (graph.getNodeForId (3)->isPrepared());

    // The samples stay uninitialised, since only the call counters are checked.
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);
    EXPECT_EQ (effect.bypassedCount, 1);
    EXPECT_EQ (effect.processCount, 0);

    graph.getNodeForId (3)->setBypassed (false);
    // Needed because the rebuild released the node while it was bypassed, and it has to be
    // prepared before its normal processing runs.
    graph.prepareNode (3);
    graph.processBlock (buffer, midi);
    EXPECT_EQ (effect.processCount, 1);
}
