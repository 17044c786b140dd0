/*
 * Renders blocks on one thread while another removes and restores connections, each edit
 * rebuilding the sequence the renderer uses. Atomics carry the stop request, the block count and
 * the verdict between the threads, and the counts are compared after the join.
 */
#include "engine/graph/AudioProcessorGraph.h"
#include "engine/graph/GraphTestProcessors.h"

#include <gtest/gtest.h>

#include <thread>

using namespace veloxen::test;

// Meant to run under ThreadSanitizer as well: the audio thread renders while the
// message thread rewires the graph, which swaps sequences under the callback lock.
TEST (AudioProcessorGraphThreadTest, RendersWhileMessageThreadEditsConnections)
{
    TestGraph graph;
    auto& effect = buildDefaultGraph (graph);
    effect.process = [] (juce::AudioBuffer<float>& b, juce::MidiBuffer&)
    { b.applyGain (0.5f); };
    graph.addConnection ({ 2, midiChannel, 3, midiChannel });
    graph.prepareToPlay (44100.0, 64);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> bad { false };

    std::thread audioThread ([&]
                             {
                                 juce::AudioBuffer<float> buffer (2, 64);
                                 juce::MidiBuffer midi;

                                 while (running.load())
                                 {
                                     // Processing works in place, so the input has to be filled
                                     // again for every block.
                                     for (int ch = 0; ch < 2; ++ch)
                                         juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 64);

                                     midi.clear();
                                     midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 3);
                                     graph.processBlock (buffer, midi);

                                     // Either the effect's output, or silence while its path is cut.
                                     const auto v = buffer.getSample (0, 10);
                                     // Exact comparison works because 1.0 * 0.5 has no rounding
                                     // error. A value of 1.0 would mean that the effect was
                                     // skipped.
                                     if (v != 0.5f && v != 0.0f)
                                         bad = true;

                                     ++blocks;
                                 } });

    for (int i = 0; i < 300; ++i)
    {
        graph.removeConnection ({ 3, 0, 4, 0 });
        graph.removeConnection ({ 2, midiChannel, 3, midiChannel });
        graph.addConnection ({ 3, 0, 4, 0 });
        graph.addConnection ({ 2, midiChannel, 3, midiChannel });
        graph.getAndClearRebuiltFlag();
    }

    // The edits may finish before the audio thread has done much, so wait until at least 10 blocks
    // have been rendered.
    while (blocks.load() < 10)
        std::this_thread::yield();

    running = false;
    audioThread.join();

    EXPECT_FALSE (bad.load());
    // One rebuild comes from the prepare and one from each of the 4 edits in 300 rounds, 1201 in
    // all.
    EXPECT_EQ (graph.rebuilds, 1 + 4 * 300);
}
