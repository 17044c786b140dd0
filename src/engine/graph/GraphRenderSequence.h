#pragma once

#include "engine/graph/AudioProcessorGraph.h"

namespace TarnwickAudio
{
/** The graph compiled into a flat list of operations over numbered audio and MIDI buffers.

    Everything that allocates happens while it is built; perform() allocates nothing for
    blocks up to the prepared size (longer blocks are split into chunks of that size).
*/
class GraphRenderSequence
{
public:
    struct Context
    {
        float* const* audioBuffers;
        juce::MidiBuffer* midiBuffers;
        juce::AudioPlayHead* playHead;
        int numSamples;
    };

    struct RenderingOp
    {
        virtual ~RenderingOp() = default;
        virtual void perform (const Context&) = 0;
    };

    GraphRenderSequence();
    ~GraphRenderSequence();

    void perform (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, juce::AudioPlayHead* playHead);

    void prepareBuffers (int blockSize);
    void releaseBuffers();

    void addClearChannelOp (int index);
    void addCopyChannelOp (int source, int destination);
    void addAddChannelOp (int source, int destination);
    void addClearMidiBufferOp (int index);
    void addCopyMidiBufferOp (int source, int destination);
    void addAddMidiBufferOp (int source, int destination);
    void addDelayChannelOp (int index, int delaySamples);
    void addDelayMidiOp (int index, int delaySamples);
    void addProcessOp (AudioProcessorGraph::Node::Ptr node, const juce::Array<int>& channelList,
                       int totalChannels, int midiIndex);

    int getNumOps() const noexcept { return renderOps.size(); }

    int numAudioBuffers = 0;
    int numMidiBuffers = 0;

    // Read and written by the graph's I/O processors while perform() runs.
    juce::AudioBuffer<float> renderingBuffer;
    juce::AudioBuffer<float> outputBuffer;
    juce::AudioBuffer<float>* audioInput = nullptr;
    const juce::MidiBuffer* midiInput = nullptr;
    juce::MidiBuffer midiOutputBuffer;
    juce::Array<juce::MidiBuffer> midiBuffers;
    juce::MidiBuffer midiChunkBuffer;

private:
    template <typename Fn>
    struct LambdaOp;
    struct DelayChannelOp;
    struct DelayMidiOp;
    struct ProcessOp;

    template <typename Fn>
    void createOp (Fn&& fn);

    void performChunked (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, juce::AudioPlayHead* playHead);

    juce::OwnedArray<RenderingOp> renderOps;

    JUCE_DECLARE_NON_COPYABLE (GraphRenderSequence)
};

} // namespace TarnwickAudio
