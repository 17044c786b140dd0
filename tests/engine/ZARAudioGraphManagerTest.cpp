/*
 * Drives the graph manager inside a real processor, through saving and restoring connections,
 * nested suspensions, rebuild notices and bypass. Each test gets a fresh processor whose graph
 * joins node 1, the audio input, to node 3, the effect, and node 3 to node 4, the audio output;
 * node 2 is the MIDI input. Results are observed as saved state turned into text, as flags on the
 * manager and the node, and as the peak of a rendered block. Rebuilds run inside the call that
 * triggers them, while listeners hear of them when the test runs the posted messages.
 */
#include "constants/ZARConstants.h"
#include "engine/ZARAudioGraphManager.h"
#include "engine/ZARProcessorNodeBase.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/LogTail.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int midi = TarnwickAudio::AudioProcessorGraph::midiChannelIndex;

class RebuildCounter : public ZARAudioGraphManagerInterface::GraphListener
{
public:
    void graphRebuilt() override { ++count; }
    int count = 0;
};

class ZARAudioGraphManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two raw pointers are reached through the processor and must not be used once it is
        // destroyed. A failed ASSERT in SetUp keeps the test body from running, so tests can use
        // them unchecked.
        processor = std::make_unique<VeloxenAudioProcessor>();
        graph = dynamic_cast<ZARAudioGraphManager*> (processor->getAudioGraphManager());
        ASSERT_NE (graph, nullptr);
        effectNode = graph->getProcessorNode (3);
        ASSERT_NE (effectNode, nullptr);
    }

    void prepare()
    {
        // Preparing causes a rebuild of its own, so its notices are delivered and its flag is
        // cleared here; what a test sees afterwards comes from its own changes.
        processor->prepareToPlay (44100.0, 64);
        MessageLoop::runPostedMessages();
        graph->getAndClearRebuiltFlag();
    }

    juce::StringArray describe (const juce::ValueTree& state) const
    {
        juce::StringArray lines;
        for (const auto& c : state)
            lines.add (c[ZARConnectionIds::sourceNode].toString() + " " + c[ZARConnectionIds::sourceChannel].toString() + " > "
                       + c[ZARConnectionIds::destinationNode].toString() + " " + c[ZARConnectionIds::destinationChannel].toString());
        return lines;
    }

    // Peak of the processor's output for a full-scale block on both inputs.
    float renderPeak()
    {
        // The block is rendered in place with every sample at 0.5, so an untouched pass-through
        // peaks at 0.5 and a cut path at 0.
        juce::AudioBuffer<float> buffer (2, 64);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (ch, i, 0.5f);
        juce::MidiBuffer events;
        processor->processBlock (buffer, events);
        return juce::jmax (buffer.getMagnitude (0, 0, 64), buffer.getMagnitude (1, 0, 64));
    }

    static juce::ValueTree connection (const juce::String& source, const juce::String& sourceChannel,
                                       const juce::String& destination, const juce::String& destinationChannel)
    {
        juce::ValueTree child (ZARConnectionIds::connection);
        child.setProperty (ZARConnectionIds::sourceNode, source, nullptr);
        child.setProperty (ZARConnectionIds::sourceChannel, sourceChannel, nullptr);
        child.setProperty (ZARConnectionIds::destinationNode, destination, nullptr);
        child.setProperty (ZARConnectionIds::destinationChannel, destinationChannel, nullptr);
        return child;
    }

    // Comparisons with this list also fix the order of the saved entries.
    const juce::StringArray defaultConnections { "AudioInputNode 0 > ZARVeloxenNode_Main AudioIn0",
                                                 "AudioInputNode 1 > ZARVeloxenNode_Main AudioIn1",
                                                 "ZARVeloxenNode_Main AudioOut0 > AudioOutputNode 0",
                                                 "ZARVeloxenNode_Main AudioOut1 > AudioOutputNode 1" };

    std::unique_ptr<VeloxenAudioProcessor> processor;
    ZARAudioGraphManager* graph = nullptr;
    ZARProcessorNodeBase* effectNode = nullptr;
};
} // namespace

//==============================================================================
TEST_F (ZARAudioGraphManagerTest, DefaultGraphSavesItsFourConnectionsWithPortNames)
{
    const auto state = graph->getGraphState ("Connections");
    EXPECT_EQ (state.getType().toString(), "Connections");
    EXPECT_EQ (describe (state), defaultConnections);
}

TEST_F (ZARAudioGraphManagerTest, RestoringASavedStateRebuildsTheSameGraph)
{
    // The MIDI link goes beyond the default four, so the round trip has to restore something that
    // a fresh graph would not have.
    graph->addConnection (2, midi, 3, midi, false);
    const auto saved = graph->getGraphState ("Connections");
    EXPECT_TRUE (describe (saved).contains ("MidiInputNode 4096 > ZARVeloxenNode_Main MidiChannelIndex"));

    prepare();
    // A section without children is a valid state, not a missing one: it removes every connection.
    graph->setGraphState (juce::ValueTree ("Connections"));
    EXPECT_EQ (graph->getGraphState ("Connections").getNumChildren(), 0);
    EXPECT_EQ (renderPeak(), 0.0f); // nothing reaches the output node
    EXPECT_FALSE (graph->isNodeInputConnected (3, 0));

    graph->setGraphState (saved);
    EXPECT_EQ (describe (graph->getGraphState ("Connections")), describe (saved));
    EXPECT_TRUE (graph->isNodeInputConnected (3, 0));
    EXPECT_TRUE (graph->isNodeInputConnected (3, 1));
    EXPECT_GT (renderPeak(), 0.0f); // audio reaches the output through the flanger again
}

TEST_F (ZARAudioGraphManagerTest, RestoringSkipsUnknownNodesAndMalformedEntriesWithALogLine)
{
    const juce::String logged { "Graph state: skipped" };
    const LogTail tail;

    juce::ValueTree state ("Connections");
    state.appendChild (connection ("AudioInputNode", "0", "ZARVeloxenNode_Main", "AudioIn7"), nullptr);
    state.appendChild (connection ("ERROR", "0", "ZARVeloxenNode_Main", "AudioIn0"), nullptr);
    state.appendChild (connection ("SomeOtherNode", "0", "AudioOutputNode", "0"), nullptr);
    state.appendChild (connection ("ZARVeloxenNode_Main", "NoSuchPort", "AudioOutputNode", "0"), nullptr);
    state.appendChild (connection ("AudioInputNode", "99999999999999999999", "ZARVeloxenNode_Main", "AudioIn0"), nullptr);
    state.appendChild (juce::ValueTree ("Connection"), nullptr); // no properties at all
    state.appendChild (juce::ValueTree ("Wire"), nullptr);
    state.appendChild (connection ("AudioInputNode", "1", "ZARVeloxenNode_Main", "AudioIn1"), nullptr);
    // The I/O nodes' channel text is read up to the first non-digit.
    state.appendChild (connection ("ZARVeloxenNode_Main", "AudioOut1", "AudioOutputNode", "1st"), nullptr);

    graph->setGraphState (state);

    EXPECT_EQ (describe (graph->getGraphState ("Connections")),
               (juce::StringArray { "AudioInputNode 1 > ZARVeloxenNode_Main AudioIn1", "ZARVeloxenNode_Main AudioOut1 > AudioOutputNode 1" }));
    // Seven of the nine entries are refused with one log line each: a port the effect lacks, two
    // unknown source nodes, an unknown port name, a channel too large for a 64-bit integer, an
    // entry without properties and one of the wrong type. A bad entry does not stop the good ones
    // after it.
    EXPECT_EQ (tail.count (logged), 7);
}

//==============================================================================
TEST_F (ZARAudioGraphManagerTest, NodeRecordsFollowOnlyTheConnectionsThatExist)
{
    // A repeated request makes no second connection and no second record.
    graph->addConnection (1, 0, 3, 0, true);
    EXPECT_EQ (graph->getGraphState ("Connections").getNumChildren(), 4);
    EXPECT_EQ (effectNode->getInputChannels()[0].connections.size(), 1u);

    // With true as the last argument the request covers the second channel too: naming channel 0
    // also removes the link from 1 to 1, as the checks below show. With false, only the named
    // channels are meant.
    graph->removeConnection (1, 0, 3, 0, true);
    EXPECT_FALSE (graph->isConnected (1, 0, 3, 0));
    EXPECT_FALSE (graph->isConnected (1, 1, 3, 1));
    EXPECT_FALSE (graph->isNodeInputConnected (3, 0));
    EXPECT_FALSE (graph->isNodeInputConnected (3, 1));
    EXPECT_TRUE (graph->isDirectlyConnected (3, 4));
    EXPECT_FALSE (graph->isDirectlyConnected (1, 3));

    // A refused request (the effect node has two inputs) leaves no mark either.
    graph->addConnection (1, 1, 3, 2, false);
    // The request above names input 2, but the effect has only inputs 0 and 1; this one would make
    // the node feed itself. Neither may add to the records on the input or the output side.
    graph->addConnection (3, 0, 3, 0, false);
    EXPECT_FALSE (graph->isNodeInputConnected (3, 0));
    EXPECT_EQ (effectNode->getOutputChannels()[0].connections.size(), 1u);

    // Removing what does not exist changes nothing.
    graph->removeConnection (1, 0, 3, 0, false);
    // A record is a pair of the other node's id and its channel: output 0 of the effect feeds
    // channel 0 of node 4.
    EXPECT_EQ (effectNode->getOutputChannels()[0].connections,
               (std::vector<std::pair<juce::int32, juce::int32>> { { 4, 0 } }));
    EXPECT_FALSE (graph->isNodeInputConnected (3, 5));
    EXPECT_FALSE (graph->isNodeInputConnected (1, 0));
    EXPECT_FALSE (graph->isNodeInputConnected (9, 0));
}

TEST_F (ZARAudioGraphManagerTest, DisconnectingAChannelRemovesOnlyWhatFeedsIt)
{
    // Only the link into input 1 goes. The link out of output 1 stays, since disconnecting looks
    // at a channel as a destination.
    graph->disconnectChannel (3, 1);
    EXPECT_EQ (describe (graph->getGraphState ("Connections")),
               (juce::StringArray { defaultConnections[0], defaultConnections[2], defaultConnections[3] }));
    EXPECT_TRUE (graph->isNodeInputConnected (3, 0));
    EXPECT_FALSE (graph->isNodeInputConnected (3, 1));
}

TEST_F (ZARAudioGraphManagerTest, SourceNodeOfAChannel)
{
    EXPECT_EQ (graph->getSourceNode (4, 0), 3u);
    EXPECT_EQ (graph->getSourceNode (3, 1), 1u);
    // A channel that nothing feeds answers 0xffffffff, so callers must test for that value and not
    // for 0.
    EXPECT_EQ (graph->getSourceNode (5, midi), 0xffffffffu);
    EXPECT_EQ (graph->getProcessorNode (9), nullptr);
    EXPECT_EQ (graph->getInputNodeAt (0), nullptr);
    EXPECT_EQ (graph->getOutputNodeAt (-1), nullptr);
}

//==============================================================================
TEST_F (ZARAudioGraphManagerTest, SuspensionsNestAndTheLastResumeRebuildsOnce)
{
    RebuildCounter counter;
    // Registered twice, the counter must still be told once per rebuild, and the null listener is
    // ignored.
    graph->addGraphListener (&counter);
    graph->addGraphListener (&counter);
    graph->addGraphListener (nullptr);
    prepare();
    counter.count = 0;

    graph->setTopologyUpdatesEnabled (false);
    graph->setTopologyUpdatesEnabled (false);
    // Removing and adding back the same connection leaves the graph as it was, yet still calls for
    // a rebuild. Two suspensions need two resumes: the first leaves updates off, and the second
    // runs one rebuild for both changes.
    graph->removeConnection (3, 0, 4, 0, false);
    graph->addConnection (3, 0, 4, 0, false);
    graph->setTopologyUpdatesEnabled (true);
    MessageLoop::runPostedMessages();
    EXPECT_FALSE (graph->getAndClearRebuiltFlag());
    EXPECT_EQ (counter.count, 0);

    graph->setTopologyUpdatesEnabled (true);
    EXPECT_TRUE (graph->getAndClearRebuiltFlag());
    EXPECT_EQ (counter.count, 0); // listeners hear of it from the message queue, never inside the rebuild
    MessageLoop::runPostedMessages();
    EXPECT_EQ (counter.count, 1);

    // Without a suspension each change rebuilds at once.
    graph->removeConnection (3, 0, 4, 0, false);
    EXPECT_TRUE (graph->getAndClearRebuiltFlag());
    // The last rebuild has already posted its notice, and a listener removed before the queue runs
    // must not get it, so the count stays 1. The counter is local and dies before the manager, so
    // it has to leave the list here in any case.
    graph->removeGraphListener (&counter);
    MessageLoop::runPostedMessages();
    EXPECT_EQ (counter.count, 1);
}

TEST_F (ZARAudioGraphManagerTest, TopologyFlagIsTheGraphsOwnAndEveryRebuildClearsIt)
{
    prepare();
    graph->markTopologyChanged();
    EXPECT_TRUE (graph->isTopologyChangePending());
    // Marking only records the change. A rebuild requested while suspended is put off with the
    // mark still set; resuming runs it and clears the mark, with no second request.
    graph->setTopologyUpdatesEnabled (false);
    graph->requestRebuild();
    EXPECT_TRUE (graph->isTopologyChangePending()); // held back
    graph->setTopologyUpdatesEnabled (true);
    EXPECT_FALSE (graph->isTopologyChangePending());
    EXPECT_TRUE (graph->hasBeenPrepared());
}

TEST_F (ZARAudioGraphManagerTest, ARebuildNoticePostedAfterTheManagerIsGoneOnlyLogs)
{
    const juce::String logged { "ZARSafeListenerList reports an attempted list call after deletion." };
    const LogTail tail;
    // A list nobody ever listened to posts nothing at all.
    RebuildCounter counter;
    graph->addGraphListener (&counter);
    graph->removeGraphListener (&counter);
    processor->prepareToPlay (44100.0, 64);
    // Destroying the processor with the notice still queued leaves graph and effectNode dangling,
    // so nothing below may use them. The notice has to end in a log line instead of a call to a
    // listener.
    processor.reset();
    MessageLoop::runPostedMessages();
    EXPECT_GE (tail.count (logged), 1);
    EXPECT_EQ (counter.count, 0);
}

//==============================================================================
TEST_F (ZARAudioGraphManagerTest, BypassReleasesTheNodeAndUnbypassPreparesItAgain)
{
    prepare();
    ASSERT_TRUE (effectNode->prepared.load());

    graph->setNodeBypassed (3, true);
    // The release happens inside the call, without a rebuild. The manager's answer, the node's own
    // flags and the graph's node must then all agree on the bypass.
    EXPECT_FALSE (effectNode->prepared.load());
    EXPECT_TRUE (graph->isNodeBypassed (3));
    EXPECT_TRUE (effectNode->bypassed.load());
    EXPECT_FALSE (effectNode->active.load());
    EXPECT_TRUE (graph->getNodeForId (3)->isBypassed());
    EXPECT_FALSE (graph->getAndClearRebuiltFlag()); // no rebuild asked for

    EXPECT_FLOAT_EQ (renderPeak(), 0.5f); // the graph passes the input through
    EXPECT_FALSE (effectNode->prepared.load());
    // A rebuild must not prepare a bypassed node again, and neither may the block rendered above;
    // the node stays released until the bypass is lifted.
    graph->requestRebuild();
    EXPECT_FALSE (effectNode->prepared.load());

    graph->setNodeBypassed (3, false);
    EXPECT_TRUE (effectNode->prepared.load());
    EXPECT_FALSE (graph->isNodeBypassed (3));
    EXPECT_TRUE (effectNode->active.load());
    EXPECT_GT (renderPeak(), 0.0f); // the flanger processes again
}

TEST_F (ZARAudioGraphManagerTest, NodePreparedWhileBypassedReleasesItselfAndComesBackUnbypassed)
{
    prepare();
    // The graph node turns bypassed behind the manager's back, as a restored bypass parameter would.
    graph->getNodeForId (3)->setBypassed (true);
    renderPeak();
    // The manager was not told, so the node has to follow the graph by itself. The flag is read
    // after a rendered block, by the end of which the node must have caught up; the same holds on
    // the way back below.
    EXPECT_FALSE (effectNode->prepared.load());

    graph->getNodeForId (3)->setBypassed (false);
    EXPECT_GT (renderPeak(), 0.0f); // the flanger is back: sound, no longer the plain input
    EXPECT_TRUE (effectNode->prepared.load());
}

TEST_F (ZARAudioGraphManagerTest, RestoringAStateAppliesTheNodesSavedBypassFlag)
{
    prepare();
    const auto saved = graph->getGraphState ("Connections");
    // The flag is set after the connections were saved, so the restore must take it from the
    // node's own state, not from the saved tree.
    effectNode->getState().setProperty ("Bypassed", true, nullptr);
    graph->setGraphState (saved);
    EXPECT_TRUE (graph->getNodeForId (3)->isBypassed());
    EXPECT_FALSE (effectNode->prepared.load());

    graph->setNodeBypassed (99, true); // no such node: nothing happens
    EXPECT_FALSE (graph->isNodeBypassed (99));
}
