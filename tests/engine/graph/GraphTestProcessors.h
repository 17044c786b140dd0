/*
 * Supplies the processors and the graph that audio graph tests are assembled from. A test gives a
 * processor its block behaviour as a function, adds it to a graph under a chosen id, and later
 * reads the counters that the callbacks left behind. The graph subclass republishes some base
 * members as public and counts its rebuild callback. The last two functions add nodes while
 * keeping a typed reference, and build a small graph whose node ids are fixed, so tests can name
 * nodes by number.
 */
#pragma once

#include "engine/graph/AudioProcessorGraph.h"

#include <array>
#include <atomic>
#include <functional>

namespace veloxen::test
{
/** A processor with a chosen channel layout, latency and MIDI ability whose block
    behaviour is given by the test. It counts the calls the graph makes on it.
*/
class GraphTestProcessor : public juce::AudioProcessor
{
public:
    using ProcessFn = std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)>;

    GraphTestProcessor (int ins, int outs, int latency = 0, bool acceptsMidiIn = false, bool producesMidiOut = false)
        : midiIn (acceptsMidiIn)
        , midiOut (producesMidiOut)
    {
        setPlayConfigDetails (ins, outs, 44100.0, 512);
        setLatencySamples (latency);
    }

    ~GraphTestProcessor() override
    {
        // The flag belongs to the test and must outlive the processor. Null means nobody is
        // watching.
        if (destroyed != nullptr)
            *destroyed = true;
    }

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int maximumBlockSize) override
    {
        // The count and block size are stored before the hook runs, so onPrepare already sees the
        // values of this call.
        ++prepareCount;
        preparedBlockSize = maximumBlockSize;

        if (onPrepare)
            onPrepare();
    }
    void releaseResources() override { ++releaseCount; }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // fetch_add returns the count before this call, so the first block has index 0. The ninth
        // has index 8, which no longer fits: its size is dropped while processCount goes on
        // counting.
        const auto call = processCount.fetch_add (1);

        if (call < (int) blockSizes.size())
            blockSizes[(size_t) call] = buffer.getNumSamples();

        // Without a function the buffer and the MIDI pass through unchanged.
        if (process)
            process (buffer, midi);
    }

    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { ++bypassedCount; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return midiIn; }
    bool producesMidi() const override { return midiOut; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Set the functions before another thread starts calling the processor, because a
    // std::function is not protected against being replaced during a call.
    ProcessFn process;
    std::function<void()> onPrepare;
    bool* destroyed = nullptr;

    std::atomic<int> prepareCount { 0 }, releaseCount { 0 }, processCount { 0 }, bypassedCount { 0 };
    int preparedBlockSize = 0;
    std::array<int, 8> blockSizes {};

private:
    const bool midiIn, midiOut;
};

/** Delays every channel by its reported latency, so latency compensation can be measured. */
inline GraphTestProcessor::ProcessFn makeDelayFn (int numChannels, int delaySamples)
{
    struct State
    {
        juce::AudioBuffer<float> ring;
        int pos = 0;
    };

    // std::function needs a copyable callable, so the state sits behind a shared pointer. Copies
    // of the function therefore share one ring and one position.
    auto state = std::make_shared<State>();
    // The delay must be at least one sample: zero would leave no ring to read and make the modulo
    // below divide by zero.
    state->ring.setSize (numChannels, delaySamples);
    state->ring.clear();

    return [state, delaySamples] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The ring sets the channel count, so the buffer needs at least numChannels channels,
            // and further ones pass undelayed.
            for (int ch = 0; ch < state->ring.getNumChannels(); ++ch)
            {
                const auto in = buffer.getSample (ch, i);
                // The old sample is read before the new one replaces it. With a delay of 3, the
                // sample stored at position 0 comes out three samples later, when the position is
                // 0 again.
                buffer.setSample (ch, i, state->ring.getSample (ch, state->pos));
                state->ring.setSample (ch, state->pos, in);
            }

            // The position moves once per sample, after the channel loop, which keeps the channels
            // aligned.
            state->pos = (state->pos + 1) % delaySamples;
        }
    };
}

/** Exposes what the graph manager reaches, and counts rebuilds. */
class TestGraph : public TarnwickAudio::AudioProcessorGraph
{
public:
    using AudioProcessorGraph::isGraphPrepared;
    using AudioProcessorGraph::isTopologyChangePending;
    using AudioProcessorGraph::markTopologyChanged;
    using AudioProcessorGraph::prepareNode;
    using AudioProcessorGraph::releaseNode;
    using AudioProcessorGraph::setTopologyUpdatesEnabled;

    void renderingSequenceRebuilt() override
    {
        ++rebuilds;

        if (onRebuilt)
            onRebuilt();
    }

    std::atomic<int> rebuilds { 0 };
    std::function<void()> onRebuilt;
};

using IO = TarnwickAudio::AudioProcessorGraph::AudioGraphIOProcessor;
using Connection = TarnwickAudio::AudioProcessorGraph::Connection;
constexpr int midiChannel = TarnwickAudio::AudioProcessorGraph::midiChannelIndex;

/** Adds a node and hands back its processor, typed. */
template <typename ProcessorType>
ProcessorType& addTestNode (TestGraph& graph, std::unique_ptr<ProcessorType> processor, juce::uint32 id)
{
    // The reference is taken before the move, which leaves the pointer empty. Ownership has passed
    // on, so the caller must not delete the processor.
    auto& ref = *processor;
    graph.addNode (std::move (processor), id);
    return ref;
}

/** The default layout: 1 audio in, 2 MIDI in, 3 stereo effect, 4 audio out, 5 MIDI out. */
inline GraphTestProcessor& buildDefaultGraph (TestGraph& graph)
{
    graph.setPlayConfigDetails (2, 2, 44100.0, 512);
    graph.clear();
    graph.addNode (std::make_unique<IO> (IO::audioInputNode), 1);
    graph.addNode (std::make_unique<IO> (IO::midiInputNode), 2);
    auto& effect = addTestNode (graph, std::make_unique<GraphTestProcessor> (2, 2, 0, true, true), 3);
    graph.addNode (std::make_unique<IO> (IO::audioOutputNode), 4);
    graph.addNode (std::make_unique<IO> (IO::midiOutputNode), 5);

    graph.setTopologyUpdatesEnabled (false);

    for (int ch = 0; ch < 2; ++ch)
    {
        // The source node and channel come first, then the destination. Only audio is wired here:
        // the MIDI nodes 2 and 5 stay unconnected until a test connects them.
        graph.addConnection ({ 1, ch, 3, ch });
        graph.addConnection ({ 3, ch, 4, ch });
    }

    graph.setTopologyUpdatesEnabled (true);
    return effect;
}

} // namespace veloxen::test
