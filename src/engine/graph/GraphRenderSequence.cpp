/*
 * Runs a flat list of audio and MIDI operations over numbered buffers, in the order they were
 * added. The add methods fill the list; once the buffer counts are set, prepareBuffers() sizes the
 * storage, and only then may perform() run. perform() exposes the caller's buffers through
 * audioInput and midiInput, runs the list, then copies outputBuffer and midiOutputBuffer over the
 * caller's data. Blocks longer than the prepared size go to performChunked(), which calls
 * perform() again on slices.
 */
#include "engine/graph/GraphRenderSequence.h"

#include <vector>

namespace TarnwickAudio
{
namespace
{
// The MIDI buffers are given room for typical event traffic up front so perform() does not allocate.
constexpr size_t midiReserveBytes = 512;

// What a 512-byte reservation actually allocates for a MidiBuffer; the delay buffers match it.
constexpr size_t delayMidiBytes = 776;
} // namespace

// Wraps a callable as an operation, so the clear, copy and add steps need no class of their own.
// The callable is held by value, which keeps its captured buffer indices alive after the add
// method returns.
template <typename Fn>
struct GraphRenderSequence::LambdaOp final : public RenderingOp
{
    explicit LambdaOp (Fn&& f)
        : fn (std::move (f)) {}
    void perform (const Context& c) override { fn (c); }

    Fn fn;
};

//==============================================================================
struct GraphRenderSequence::DelayChannelOp final : public RenderingOp
{
    // The ring has one slot more than the delay, and writing starts delaySamples ahead of reading.
    // With a delay of 2 there are 3 slots: the first sample goes to slot 2, which is read on the
    // third sample, so two zeros come out first.
    DelayChannelOp (int index, int delaySamples)
        : buffer ((size_t) delaySamples + 1, 0.0f)
        , channel (index)
        , bufferSize (delaySamples + 1)
        , writeIndex (delaySamples)
    {
    }

    void perform (const Context& c) override
    {
        auto* data = c.audioBuffers[channel];

        for (int i = 0; i < c.numSamples; ++i)
        {
            // The input has to be stored before data[i] is overwritten, because the channel is
            // delayed in place.
            buffer[(size_t) writeIndex] = data[i];
            data[i] = buffer[(size_t) readIndex];

            if (++readIndex >= bufferSize)
                readIndex = 0;

            if (++writeIndex >= bufferSize)
                writeIndex = 0;
        }
    }

    std::vector<float> buffer;
    const int channel, bufferSize;
    // Both indices carry over from block to block, so the delay runs on across block boundaries.
    int readIndex = 0, writeIndex;
};

//==============================================================================
struct GraphRenderSequence::DelayMidiOp final : public RenderingOp
{
    DelayMidiOp (int index, int delaySamples)
        : bufferIndex (index)
        , delay (delaySamples)
    {
        // Both buffers get the same room because swapWith() exchanges their storage in each block.
        pendingEvents.ensureSize (delayMidiBytes);
        scratch.ensureSize (delayMidiBytes);
    }

    void perform (const Context& c) override
    {
        auto& midi = c.midiBuffers[bufferIndex];
        const auto n = c.numSamples;

        // Events are stamped with their due time counted from this block's start. With a delay of
        // 100 and blocks of 64, an event at 10 becomes 110, is carried over as 46 and leaves at
        // sample 46 of the next block.
        pendingEvents.addEvents (midi, 0, n, delay);
        midi.clear();
        midi.addEvents (pendingEvents, 0, n, 0);

        // Events not due yet move to the front of the next block.
        scratch.clear();
        // A length of -1 takes everything from sample n onwards.
        scratch.addEvents (pendingEvents, n, -1, -n);
        // The swap also takes the events just sent out of the queue; they stay in scratch until
        // its next clear.
        pendingEvents.swapWith (scratch);
    }

    juce::MidiBuffer pendingEvents, scratch;
    const int bufferIndex, delay;
};

//==============================================================================
struct GraphRenderSequence::ProcessOp final : public RenderingOp
{
    // The counted pointer keeps the processor reference valid for the operation's life. The member
    // node must stay declared before processor, whose initialiser reads it.
    ProcessOp (AudioProcessorGraph::Node::Ptr n, const juce::Array<int>& channelList, int totalChannels, int midiIndex)
        : node (std::move (n))
        , processor (*node->getProcessor())
        , audioChannelsToUse (channelList)
        , totalChans (juce::jmax (1, totalChannels))
        , midiBufferToUse (midiIndex)
        , ioStep (dynamic_cast<AudioProcessorGraph::AudioGraphIOProcessor*> (&processor) != nullptr)
    {
        audioChannels.calloc ((size_t) totalChans);

        // Pads a short list with buffer 0, which the builder reserves for silence. A node without
        // audio channels gets one channel this way, as totalChans is at least 1.
        while (audioChannelsToUse.size() < totalChans)
            audioChannelsToUse.add (0);
    }

    void perform (const Context& c) override
    {
        // An atomic exchange each; the play head rarely changes from one block to the next.
        if (processor.getPlayHead() != c.playHead)
            processor.setPlayHead (c.playHead);

        // The rendering buffer's channels stay put for the sequence's life, so the pointers are gathered once.
        if (! channelsCached)
        {
            for (int i = 0; i < totalChans; ++i)
                audioChannels[i] = c.audioBuffers[audioChannelsToUse.getUnchecked (i)];

            buffer.setDataToReferTo (audioChannels, totalChans, c.numSamples);
            channelsCached = true;
        }
        else if (buffer.getNumSamples() != c.numSamples)
        {
            // The cached pointers still hold; only the length the processor sees has to follow the
            // block, for example in a shorter last chunk.
            buffer.setDataToReferTo (audioChannels, totalChans, c.numSamples);
        }

        if (processor.isSuspended())
        {
            // Later steps read these same channels as the node's output, so without the clear its
            // input would pass through.
            buffer.clear();
            return;
        }

        auto& midi = c.midiBuffers[midiBufferToUse];

        // The graph's own input and output have nothing to prepare or release while a sequence runs: only
        // a processor's step needs the lock that keeps its preparing and releasing apart from its processing.
        if (ioStep)
        {
            process (midi);
            return;
        }

        const juce::ScopedLock sl (node->getLock());
        process (midi);
    }

    void process (juce::MidiBuffer& midi)
    {
        // Both calls work in place: what they leave in the buffers is what later steps read. The
        // bypass state is asked for in each block, so switching it needs no rebuild.
        if (node->isBypassed())
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
    }

    const AudioProcessorGraph::Node::Ptr node;
    juce::AudioProcessor& processor;
    juce::Array<int> audioChannelsToUse;
    juce::HeapBlock<float*> audioChannels;
    juce::AudioBuffer<float> buffer;
    const int totalChans;
    const int midiBufferToUse;
    const bool ioStep;
    bool channelsCached = false;
};

//==============================================================================
GraphRenderSequence::GraphRenderSequence() = default;
GraphRenderSequence::~GraphRenderSequence() = default;

template <typename Fn>
void GraphRenderSequence::createOp (Fn&& fn)
{
    // Decaying the type makes the operation store the callable itself and not a reference to it.
    // The list owns the new operation.
    renderOps.add (new LambdaOp<std::decay_t<Fn>> (std::forward<Fn> (fn)));
}

void GraphRenderSequence::addClearChannelOp (int index)
{
    createOp ([index] (const Context& c)
              { juce::FloatVectorOperations::clear (c.audioBuffers[index], c.numSamples); });
}

void GraphRenderSequence::addCopyChannelOp (int source, int destination)
{
    createOp ([source, destination] (const Context& c)
              { juce::FloatVectorOperations::copy (c.audioBuffers[destination], c.audioBuffers[source], c.numSamples); });
}

void GraphRenderSequence::addAddChannelOp (int source, int destination)
{
    createOp ([source, destination] (const Context& c)
              { juce::FloatVectorOperations::add (c.audioBuffers[destination], c.audioBuffers[source], c.numSamples); });
}

void GraphRenderSequence::addClearMidiBufferOp (int index)
{
    createOp ([index] (const Context& c)
              { c.midiBuffers[index].clear(); });
}

void GraphRenderSequence::addCopyMidiBufferOp (int source, int destination)
{
    createOp ([source, destination] (const Context& c)
              {
                  auto& dest = c.midiBuffers[destination];
                  // Adding merges events, so the destination must be emptied first or it would
                  // keep those of an earlier step.
                  dest.clear();
                  dest.addEvents (c.midiBuffers[source], 0, -1, 0); });
}

void GraphRenderSequence::addAddMidiBufferOp (int source, int destination)
{
    // Unlike the copy, this keeps the destination's events and takes only source events that lie
    // inside the current block.
    createOp ([source, destination] (const Context& c)
              { c.midiBuffers[destination].addEvents (c.midiBuffers[source], 0, c.numSamples, 0); });
}

void GraphRenderSequence::addDelayChannelOp (int index, int delaySamples)
{
    renderOps.add (new DelayChannelOp (index, delaySamples));
}

void GraphRenderSequence::addDelayMidiOp (int index, int delaySamples)
{
    renderOps.add (new DelayMidiOp (index, delaySamples));
}

void GraphRenderSequence::addProcessOp (AudioProcessorGraph::Node::Ptr node, const juce::Array<int>& channelList,
                                        int totalChannels, int midiIndex)
{
    renderOps.add (new ProcessOp (std::move (node), channelList, totalChannels, midiIndex));
}

//==============================================================================
void GraphRenderSequence::prepareBuffers (int blockSize)
{
    // Must run before the first perform(): the process operations keep the channel pointers from
    // their first run, and resizing can move the channels.
    renderingBuffer.setSize (numAudioBuffers + 1, blockSize);
    renderingBuffer.clear();
    outputBuffer.setSize (numAudioBuffers + 1, blockSize);
    outputBuffer.clear();

    audioInput = nullptr;
    midiInput = nullptr;
    midiOutputBuffer.clear();

    midiBuffers.clearQuick();
    midiBuffers.resize (numMidiBuffers);

    midiOutputBuffer.ensureSize (midiReserveBytes);
    midiChunkBuffer.ensureSize (midiReserveBytes);

    for (auto& m : midiBuffers)
        m.ensureSize (midiReserveBytes);
}

void GraphRenderSequence::releaseBuffers()
{
    // Process operations may still hold pointers to the old channels, so the sequence must not be
    // performed after this.
    renderingBuffer.setSize (1, 1);
    outputBuffer.setSize (1, 1);
    audioInput = nullptr;
    midiInput = nullptr;
    midiOutputBuffer.clear();
    midiBuffers.clear();
}

//==============================================================================
void GraphRenderSequence::perform (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, juce::AudioPlayHead* playHead)
{
    const auto numSamples = buffer.getNumSamples();
    const auto maxSamples = renderingBuffer.getNumSamples();

    // Built for a block size of 0: the chunk loop could never advance.
    if (maxSamples < 1)
    {
        buffer.clear();
        midi.clear();
        return;
    }

    if (numSamples > maxSamples)
    {
        performChunked (buffer, midi, playHead);
        return;
    }

    audioInput = &buffer;

    // Output is gathered apart from the caller's buffer, which has to stay readable as input until
    // the last operation has run.
    outputBuffer.clear (0, numSamples);
    midiInput = &midi;
    midiOutputBuffer.clear();

    const Context context { renderingBuffer.getArrayOfWritePointers(), midiBuffers.begin(), playHead, numSamples };

    // The order is part of the result: the clears, copies, delays and mixes that fill a node's
    // inputs stand before its process step.
    for (auto* op : renderOps)
        op->perform (context);

    // The output node fills no more channels than the sequence prepared; the host's others are silent.
    const auto copied = juce::jmin (buffer.getNumChannels(), outputBuffer.getNumChannels());

    for (int i = 0; i < copied; ++i)
        buffer.copyFrom (i, 0, outputBuffer, i, 0, numSamples);

    for (int i = copied; i < buffer.getNumChannels(); ++i)
        buffer.clear (i, 0, numSamples);

    // The input events are replaced, not merged with the output; this has to wait until the list
    // has finished reading them.
    midi.clear();
    midi.addEvents (midiOutputBuffer, 0, numSamples, 0);
    // The caller's buffers are only borrowed for this call.
    audioInput = nullptr;
    midiInput = nullptr;
}

void GraphRenderSequence::performChunked (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, juce::AudioPlayHead* playHead)
{
    const auto numSamples = buffer.getNumSamples();
    const auto maxSamples = renderingBuffer.getNumSamples();

    for (int start = 0; start < numSamples; start += maxSamples)
    {
        // With 1000 samples and a prepared size of 512 the chunks are 512 and 488. None exceeds
        // the prepared size, so perform() does not come back here.
        const auto chunkSize = juce::jmin (maxSamples, numSamples - start);

        // Refers to the caller's samples without copying them, so results land in place.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, chunkSize);

        midiChunkBuffer.clear();
        // Times become relative to the chunk: an event at 600 is at 88 in the chunk that starts at
        // 512.
        midiChunkBuffer.addEvents (midi, start, chunkSize, -start);

        perform (chunk, midiChunkBuffer, playHead);

        // Only this chunk's range is replaced, since later chunks still have to read their input
        // events from midi.
        midi.clear (start, chunkSize);
        midi.addEvents (midiChunkBuffer, 0, chunkSize, start);
    }
}

} // namespace TarnwickAudio
