/*
 * Checks the order, buffers and delays that the builder derives from a graph, partly by inspecting
 * its results and partly by rendering blocks. Paths of unequal latency must arrive together, for
 * audio and for MIDI. Blocks longer than the prepared size are rendered in pieces, with event
 * positions shifted into each piece and back. The last test makes sure that rendering does not
 * allocate.
 */
#include "engine/graph/GraphRenderSequenceBuilder.h"
#include "engine/graph/GraphTestProcessors.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace veloxen::test;
using TarnwickAudio::GraphRenderSequence;
using TarnwickAudio::GraphRenderSequenceBuilder;

namespace
{
class GraphRenderSequenceTest : public ::testing::Test
{
protected:
    TestGraph graph;

    // Asks the builder for the order directly, so the graph need not be prepared.
    std::vector<juce::uint32> renderOrder() const
    {
        std::vector<juce::uint32> ids;

        for (auto* node : GraphRenderSequenceBuilder::createOrderedNodeList (graph))
            ids.push_back (node->nodeId);

        return ids;
    }

    // Adds only the input node, as node 1. Tests that listen to the result add an output node
    // themselves. The channel counts are set first because the node takes its own from the graph.
    void addAudioIO (int channels)
    {
        graph.setPlayConfigDetails (channels, channels, 44100.0, 512);
        graph.addNode (std::make_unique<IO> (IO::audioInputNode), 1);
    }

    /** Channel 0 runs through a node with the given latency, channel 1 goes straight to the output. */
    void buildTwoPaths (int latency, int blockSize)
    {
        addAudioIO (2);
        auto& slow = addTestNode (graph, std::make_unique<GraphTestProcessor> (1, 1, latency), 2);

        // The constructor argument only reports the latency. The delay function makes the signal
        // really late, so that the compensated channel has something to line up with.
        if (latency > 0)
            slow.process = makeDelayFn (1, latency);

        graph.addNode (std::make_unique<IO> (IO::audioOutputNode), 3);
        graph.addConnection ({ 1, 0, 2, 0 });
        graph.addConnection ({ 2, 0, 3, 0 });
        graph.addConnection ({ 1, 1, 3, 1 });
        graph.prepareToPlay (44100.0, blockSize);
    }
};

// Positions come in the buffer's own order, which JUCE keeps sorted by time.
std::vector<int> midiPositions (const juce::MidiBuffer& midi)
{
    std::vector<int> positions;

    for (const auto metadata : midi)
        positions.push_back (metadata.samplePosition);

    return positions;
}
} // namespace

TEST_F (GraphRenderSequenceTest, DefaultGraphRunsInIdOrder)
{
    buildDefaultGraph (graph);
    EXPECT_EQ (renderOrder(), (std::vector<juce::uint32> { 1, 2, 3, 4, 5 }));
}

TEST_F (GraphRenderSequenceTest, NodeFedByALaterIdRunsAfterIt)
{
    graph.addNode (std::make_unique<GraphTestProcessor> (1, 1), 1);
    graph.addNode (std::make_unique<GraphTestProcessor> (1, 1), 2);
    // Node 2 feeds node 1, so ascending ids would let node 1 read its input too early.
    graph.addConnection ({ 2, 0, 1, 0 });
    EXPECT_EQ (renderOrder(), (std::vector<juce::uint32> { 2, 1 }));
}

TEST_F (GraphRenderSequenceTest, LatencyOnOnePathDelaysTheOther)
{
    buildTwoPaths (100, 256);

    EXPECT_EQ (graph.getLatencySamples(), 100);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    buffer.setSample (0, 10, 1.0f);
    buffer.setSample (1, 10, 1.0f);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
    {
        // Channel 0 is late by the node's 100 samples and channel 1 by the compensating delay: 10
        // + 100 = 110 on both. The magnitude over the first 110 samples rules out an earlier,
        // undelayed copy.
        EXPECT_FLOAT_EQ (buffer.getSample (ch, 110), 1.0f) << "channel " << ch;
        EXPECT_FLOAT_EQ (buffer.getMagnitude (ch, 0, 110), 0.0f) << "channel " << ch;
    }
}

TEST_F (GraphRenderSequenceTest, NoLatencyMeansNoDelay)
{
    buildTwoPaths (0, 64);

    EXPECT_EQ (graph.getLatencySamples(), 0);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (1, 0, 1.0f);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 0), 1.0f);
}

TEST_F (GraphRenderSequenceTest, InputOnlyChannelsFedBySameOutputShareOneCopy)
{
    addAudioIO (1);
    // Two inputs and no outputs: the node has nothing to write back, so both channels can point at
    // the same memory.
    auto& sink = addTestNode (graph, std::make_unique<GraphTestProcessor> (2, 0), 2);
    graph.addConnection ({ 1, 0, 2, 0 });
    graph.addConnection ({ 1, 0, 2, 1 });

    bool shared = false;
    float seen = 0.0f;
    sink.process = [&] (juce::AudioBuffer<float>& b, juce::MidiBuffer&)
    {
        shared = b.getReadPointer (0) == b.getReadPointer (1);
        seen = b.getSample (1, 4);
    };

    graph.prepareToPlay (44100.0, 16);
    juce::AudioBuffer<float> buffer (1, 16);
    buffer.clear();
    buffer.setSample (0, 4, 0.25f);
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);

    EXPECT_TRUE (shared);
    EXPECT_FLOAT_EQ (seen, 0.25f);
}

TEST_F (GraphRenderSequenceTest, LongChainReusesBuffers)
{
    addAudioIO (2);

    for (juce::uint32 id = 2; id <= 9; ++id)
    {
        graph.addNode (std::make_unique<GraphTestProcessor> (2, 2), id);
        graph.addConnection ({ id - 1, 0, id, 0 });
        graph.addConnection ({ id - 1, 1, id, 1 });
    }

    // The builder fills the sequence in its constructor, so the buffer count can be read without
    // preparing the graph or rendering.
    GraphRenderSequence sequence;
    const GraphRenderSequenceBuilder builder (graph, sequence);

    // The silent buffer plus one stereo pair, however long the chain.
    EXPECT_EQ (sequence.numAudioBuffers, 3);
}

TEST_F (GraphRenderSequenceTest, FeedbackInputReadsSilenceEveryBlock)
{
    addAudioIO (1);

    for (juce::uint32 id : { 2u, 3u })
        addTestNode (graph, std::make_unique<GraphTestProcessor> (1, 1), id).process =
            [] (juce::AudioBuffer<float>& b, juce::MidiBuffer&)
        {
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (0, i, b.getSample (0, i) + 1.0f);
        };

    graph.addNode (std::make_unique<IO> (IO::audioOutputNode), 4);
    graph.addConnection ({ 2, 0, 3, 0 });
    // Closes the loop between nodes 2 and 3, so one of them has to run before its source.
    graph.addConnection ({ 3, 0, 2, 0 });
    graph.addConnection ({ 3, 0, 4, 0 });
    graph.prepareToPlay (44100.0, 32);

    for (int block = 0; block < 3; ++block)
    {
        juce::AudioBuffer<float> buffer (1, 32);
        buffer.clear();
        juce::MidiBuffer midi;
        graph.processBlock (buffer, midi);
        // Only the 1 added by node 3 arrives, so its input from node 2 was silence. If it read
        // what node 2 left behind in the previous block, the value would grow from block to block.
        EXPECT_FLOAT_EQ (buffer.getSample (0, 31), 1.0f) << "block " << block;
    }
}

//==============================================================================
TEST_F (GraphRenderSequenceTest, LongBlockIsRenderedInChunksWithMidiMoved)
{
    auto& effect = buildDefaultGraph (graph);
    graph.addConnection ({ 2, midiChannel, 3, midiChannel });
    graph.addConnection ({ 3, midiChannel, 5, midiChannel });

    std::vector<int> seenInThirdChunk;
    effect.process = [&] (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
    {
        // The counter already includes the current call, so 3 is the third chunk, which covers
        // samples 512 to 767.
        if (effect.processCount != 3)
            return;

        // Noted before the note-off is added, so the list holds incoming events only.
        seenInThirdChunk = midiPositions (midi);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
    };

    graph.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 1000);
    buffer.clear();
    buffer.setSample (0, 700, 1.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 600);
    graph.processBlock (buffer, midi);

    // 1000 samples make three chunks of 256 and a rest of 232. The unused entries stay 0.
    EXPECT_EQ (effect.blockSizes, (std::array<int, 8> { 256, 256, 256, 232, 0, 0, 0, 0 }));
    EXPECT_EQ (seenInThirdChunk, std::vector<int> { 88 });
    // The incoming event at 600 is seen at 600 - 512 = 88 and goes back to 600. The one added at
    // 10 comes out at 512 + 10 = 522.
    EXPECT_EQ (midiPositions (midi), (std::vector<int> { 522, 600 }));
    EXPECT_FLOAT_EQ (buffer.getSample (0, 700), 1.0f);
}

TEST_F (GraphRenderSequenceTest, DelayedMidiWaitsIntoTheNextBlock)
{
    graph.setPlayConfigDetails (0, 0, 44100.0, 512);
    graph.addNode (std::make_unique<IO> (IO::midiInputNode), 1);
    graph.addNode (std::make_unique<GraphTestProcessor> (0, 0, 300, true, true), 2); // swallows its input
    graph.addNode (std::make_unique<IO> (IO::midiOutputNode), 3);
    // Clearing the events here means that whatever reaches the output came over the direct
    // connection from node 1.
    static_cast<GraphTestProcessor*> (graph.getNodeForId (2)->getProcessor())->process =
        [] (juce::AudioBuffer<float>&, juce::MidiBuffer& m)
    { m.clear(); };
    graph.addConnection ({ 1, midiChannel, 2, midiChannel });
    graph.addConnection ({ 2, midiChannel, 3, midiChannel });
    graph.addConnection ({ 1, midiChannel, 3, midiChannel });
    graph.prepareToPlay (44100.0, 256);

    EXPECT_EQ (graph.getLatencySamples(), 300);

    juce::AudioBuffer<float> buffer (0, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 200);
    graph.processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());

    graph.processBlock (buffer, midi);
    // The direct path is delayed by 300 samples to match node 2: 200 + 300 = 500 lies past the
    // first block of 256 and falls at 500 - 256 = 244 in the second.
    EXPECT_EQ (midiPositions (midi), std::vector<int> { 244 });
}

TEST_F (GraphRenderSequenceTest, PerformAllocatesNothing)
{
    auto& effect = buildDefaultGraph (graph);
    effect.process = makeDelayFn (2, 16);
    graph.addConnection ({ 2, midiChannel, 3, midiChannel });
    graph.addConnection ({ 3, midiChannel, 5, midiChannel });
    graph.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 1000);
    juce::MidiBuffer midi;
    // Reserved up front, so that the caller's own event buffer does not have to grow during the
    // counted call.
    midi.ensureSize (1024);

    // Covers a full block, a shorter one, one that needs two chunks (512 + 488) and a single
    // sample.
    for (const auto numSamples : { 512, 100, 1000, 1 })
    {
        // Refers to the memory of the large buffer, so each size uses the same storage.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);
        block.clear();
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), numSamples - 1);

        // Created after the block and its event are set up, so that their allocations are not
        // counted.
        ScopedAllocationCounter counter;
        graph.processBlock (block, midi);
        EXPECT_EQ (counter.count(), 0) << numSamples << " samples";
    }
}
