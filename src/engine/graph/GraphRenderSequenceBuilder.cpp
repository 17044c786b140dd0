/*
 * Turns the graph's nodes and connections into the operation list of a GraphRenderSequence, all
 * within the constructor. Nodes are sorted so that sources come before what they feed; then each
 * node in turn gets the operations that fill its input buffers, followed by its process step. Two
 * tables, one for audio and one for MIDI, record which node output each buffer holds at the
 * current step, so that buffers nothing later reads can be reused. The delays map holds the
 * latency reached at each finished node and decides how long early sources are held back.
 */
#include "engine/graph/GraphRenderSequenceBuilder.h"

#include <algorithm>
#include <set>

namespace TarnwickAudio
{
namespace
{
using Node = AudioProcessorGraph::Node;
using AncestorMap = std::map<const Node*, std::set<const Node*>>;

// Gathers the nodes that feed child, directly or through others. The insert doubles as the visited
// check, which also ends the recursion in a feedback loop.
void collectAncestors (const Node& child, std::set<const Node*>& ancestors, const AncestorMap& known)
{
    for (const auto& input : child.getInputs())
    {
        const auto* parent = input.otherNode;

        if (parent == &child || ! ancestors.insert (parent).second)
            continue;

        // A placed node's set already covers what lies upstream of it, so merging it saves walking
        // that branch again.
        if (const auto found = known.find (parent); found != known.end())
            ancestors.insert (found->second.begin(), found->second.end());
        else
            collectAncestors (*parent, ancestors, known);
    }
}
} // namespace

std::vector<AudioProcessorGraph::Node*> GraphRenderSequenceBuilder::createOrderedNodeList (const AudioProcessorGraph& graph)
{
    std::vector<Node*> result;
    AncestorMap ancestors;

    for (auto* node : graph.getNodes())
    {
        // Goes in front of the first node that it feeds, directly or not.
        auto insertAt = std::find_if (result.begin(), result.end(), [&] (const Node* placed)
                                      {
                                          const auto& set = ancestors[placed];
                                          return set.find (node) != set.end(); });

        // With 1 and 2 placed and 3 feeding 1, the order becomes 3, 1, 2. A node that feeds none
        // of the placed ones goes to the end.
        result.insert (insertAt, node);
        // The search above looks only at the sets of placed nodes, so each node's set is filled as
        // it is placed.
        collectAncestors (*node, ancestors[node], ancestors);
    }

    return result;
}

//==============================================================================
GraphRenderSequenceBuilder::GraphRenderSequenceBuilder (const AudioProcessorGraph& g, GraphRenderSequence& s)
    : graph (g)
    , sequence (s)
    , orderedNodes (createOrderedNodeList (g))
{
    // Entry 0 of each table is reserved: getFreeBuffer() starts at 1 and the freeing pass skips
    // it, so it is not handed out as a free buffer.
    audioBuffers.push_back ({ readOnlyId, 0 });
    midiBuffers.push_back ({ readOnlyId, 0 });

    for (int step = 0; step < (int) orderedNodes.size(); ++step)
    {
        createRenderingOpsForNode (*orderedNodes[(size_t) step], step);
        markAnyUnusedBuffersAsFree (audioBuffers, step);
        markAnyUnusedBuffersAsFree (midiBuffers, step);
    }

    // The tables only grow, so their final sizes cover every index used in the operations.
    // prepareBuffers() allocates from these counts.
    sequence.numAudioBuffers = (int) audioBuffers.size();
    sequence.numMidiBuffers = (int) midiBuffers.size();
}

void GraphRenderSequenceBuilder::createRenderingOpsForNode (Node& node, int step)
{
    auto& processor = *node.getProcessor();
    const auto numIns = processor.getTotalNumInputChannels();
    const auto numOuts = processor.getTotalNumOutputChannels();
    // Needed before any input is looked up, because the sources are delayed to match this latency.
    const auto inputLatency = getInputLatencyForNode (node);

    juce::Array<int> channels;
    std::map<Slot, int> inputOnlyCopies;

    for (int i = 0; i < numIns; ++i)
    {
        // Processing is in place: the buffer of input i becomes output i when the processor has
        // such an output.
        bool assign = i < numOuts;
        const auto index = findBufferForInputAudioChannel (node, i, step, numOuts, inputLatency, inputOnlyCopies, assign);
        channels.add (index);

        // Claims the buffer before the next channel looks for a free one. For an input-only copy
        // the label names an output the node does not have, so the buffer is freed right after
        // this step.
        if (assign)
            audioBuffers[(size_t) index] = { node.nodeId, i };
    }

    for (int i = numIns; i < numOuts; ++i)
    {
        // Outputs without a matching input get no clear operation, so the processor finds whatever
        // an earlier step left there.
        const auto index = getFreeBuffer (audioBuffers);
        channels.add (index);
        audioBuffers[(size_t) index] = { node.nodeId, i };
    }

    const auto midiIndex = findBufferForInputMidiChannel (node, step, inputLatency);

    if (processor.producesMidi())
        midiBuffers[(size_t) midiIndex] = { node.nodeId, AudioProcessorGraph::midiChannelIndex };

    // With inputs 100 samples late and 20 samples of its own latency, the node's output is 120
    // late.
    const auto nodeDelay = inputLatency + processor.getLatencySamples();
    delays[node.nodeId] = nodeDelay;

    // Only nodes without audio outputs, where an audio path ends, count towards the total.
    if (numOuts == 0)
        totalLatency = juce::jmax (totalLatency, nodeDelay);

    // Passing the node as a counted pointer lets the sequence keep it alive.
    sequence.addProcessOp (&node, channels, juce::jmax (numIns, numOuts), midiIndex);
}

// Returns the buffer that will hold this input when the node runs, after adding the operations
// that fill it. It sets assign when an input-only channel receives a copy that the caller must
// claim.
int GraphRenderSequenceBuilder::findBufferForInputAudioChannel (Node& node, int inputChannel, int step, int numOuts,
                                                                int inputLatency, std::map<Slot, int>& inputOnlyCopies,
                                                                bool& assign)
{
    std::vector<Slot> sources;

    for (const auto& input : node.getInputs())
        if (input.thisChannel == inputChannel)
            sources.push_back ({ input.otherNode->nodeId, input.otherChannel });

    // A source that has not run yet (a feedback loop) holds no buffer: read silence, as with no source.
    const auto noSource = [&]
    {
        // An input with no matching output can share the silent buffer. One processed in place
        // needs its own cleared buffer, or the node's output would overwrite the shared silence.
        if (inputChannel >= numOuts)
            return readOnlyBuffer;

        const auto index = getFreeBuffer (audioBuffers);
        sequence.addClearChannelOp (index);
        return index;
    };

    const auto delayIfEarly = [&] (int index, const Slot& source)
    {
        // If this source is 30 samples late and the slowest one 100, it is delayed by 70 so that
        // both line up.
        const auto sourceDelay = getNodeDelay (source.nodeId);

        if (sourceDelay < inputLatency)
            sequence.addDelayChannelOp (index, inputLatency - sourceDelay);
    };

    if (sources.empty())
        return noSource();

    if (sources.size() == 1)
    {
        const auto& source = sources.front();
        const auto held = getBufferContaining (source);

        if (held < 0)
            return noSource();

        auto index = held;

        // Other inputs of this same node count as later readers too, so two in-place channels fed
        // by one output each get a copy.
        if (isBufferNeededLater (step, inputChannel, source))
        {
            if (inputChannel < numOuts)
            {
                index = getFreeBuffer (audioBuffers);
                sequence.addCopyChannelOp (held, index);
            }
            else
            {
                // Input-only channels fed by the same output share one copy.
                if (const auto copy = inputOnlyCopies.find (source); copy != inputOnlyCopies.end())
                    return copy->second;

                index = getFreeBuffer (audioBuffers);
                sequence.addCopyChannelOp (held, index);
                // The next channel with this source returns the copy before reaching
                // delayIfEarly(), so it is delayed only once.
                inputOnlyCopies[source] = index;
                assign = true;
            }
        }

        // Delaying in place disturbs nobody: the buffer is either a copy made for this node or has
        // no other reader.
        delayIfEarly (index, source);
        return index;
    }

    return mixSources (audioOps(), sources, step, inputChannel, inputLatency);
}

// The MIDI counterpart of the audio lookup. A node has one MIDI stream, so a single buffer carries
// its events in and out, and even a node that ignores MIDI gets an index for its process step.
int GraphRenderSequenceBuilder::findBufferForInputMidiChannel (Node& node, int step, int inputLatency)
{
    constexpr auto midiChannel = AudioProcessorGraph::midiChannelIndex;
    auto& processor = *node.getProcessor();
    std::vector<Slot> sources;

    for (const auto& input : node.getInputs())
        if (input.thisChannel == midiChannel)
            sources.push_back ({ input.otherNode->nodeId, midiChannel });

    // A free buffer may still hold the events of an earlier step.
    const auto cleanBuffer = [&]
    {
        const auto index = getFreeBuffer (midiBuffers);

        // A processor that neither accepts nor produces MIDI is spared the clear operation and may
        // be handed old events.
        if (processor.acceptsMidi() || processor.producesMidi())
            sequence.addClearMidiBufferOp (index);

        return index;
    };

    const auto delayIfEarly = [&] (int index, const Slot& source)
    {
        const auto sourceDelay = getNodeDelay (source.nodeId);

        if (sourceDelay < inputLatency)
            sequence.addDelayMidiOp (index, inputLatency - sourceDelay);
    };

    if (sources.empty())
        return cleanBuffer();

    if (sources.size() == 1)
    {
        const auto& source = sources.front();
        const auto held = getBufferContaining (source);
        int index;

        if (held < 0)
        {
            index = cleanBuffer();
        }
        else if (isBufferNeededLater (step, midiChannel, source))
        {
            index = getFreeBuffer (midiBuffers);
            sequence.addCopyMidiBufferOp (held, index);
        }
        else
        {
            index = held;
        }

        delayIfEarly (index, source);
        return index;
    }

    return mixSources (midiOps(), sources, step, midiChannel, inputLatency);
}

GraphRenderSequenceBuilder::TableOps GraphRenderSequenceBuilder::audioOps()
{
    // Ties the audio table to its operations so that mixSources() can serve both kinds of buffer.
    // The false lets a source that nobody else reads be delayed without a copy.
    return { audioBuffers, &GraphRenderSequence::addClearChannelOp, &GraphRenderSequence::addCopyChannelOp,
             &GraphRenderSequence::addAddChannelOp, &GraphRenderSequence::addDelayChannelOp, false };
}

GraphRenderSequenceBuilder::TableOps GraphRenderSequenceBuilder::midiOps()
{
    // For MIDI the last field is true, so a source is copied before its delay even when nothing
    // else reads it.
    return { midiBuffers, &GraphRenderSequence::addClearMidiBufferOp, &GraphRenderSequence::addCopyMidiBufferOp,
             &GraphRenderSequence::addAddMidiBufferOp, &GraphRenderSequence::addDelayMidiOp, true };
}

// Sums several sources into one buffer and returns its index, first delaying each early source to
// inputLatency.
int GraphRenderSequenceBuilder::mixSources (const TableOps& ops, const std::vector<Slot>& sources, int step,
                                            int inputChannel, int inputLatency)
{
    const auto delayIfEarly = [&] (int index, const Slot& source)
    {
        const auto sourceDelay = getNodeDelay (source.nodeId);

        if (sourceDelay < inputLatency)
            (sequence.*ops.delay) (index, inputLatency - sourceDelay);
    };

    int mixIndex = -1;
    size_t reused = 0;

    // Mix in place into a source buffer that nothing later reads.
    for (size_t s = 0; s < sources.size(); ++s)
    {
        const auto held = getBufferContaining (sources[s]);

        if (held >= 0 && ! isBufferNeededLater (step, inputChannel, sources[s]))
        {
            mixIndex = held;
            reused = s;
            delayIfEarly (mixIndex, sources[s]);
            break;
        }
    }

    if (mixIndex < 0)
    {
        // Taken at once so that the delay copies below cannot land on the mix itself.
        mixIndex = getFreeBuffer (ops.table);
        ops.table[(size_t) mixIndex] = { anonymousId, 0 };

        // No source buffer could be taken over, so the first source becomes the base of the mix.
        // As reused is still 0, the loop below skips it and it is not added twice.
        const auto held = getBufferContaining (sources.front());

        if (held >= 0)
            (sequence.*ops.copy) (held, mixIndex);
        else
            (sequence.*ops.clear) (mixIndex);

        delayIfEarly (mixIndex, sources.front());
    }

    for (size_t s = 0; s < sources.size(); ++s)
    {
        if (s == reused)
            continue;

        auto held = getBufferContaining (sources[s]);

        // A source that has not run yet contributes nothing to the mix.
        if (held < 0)
            continue;

        const auto sourceDelay = getNodeDelay (sources[s].nodeId);

        if (sourceDelay < inputLatency)
        {
            // Delaying changes the buffer's contents, so a source with other readers must be
            // copied first.
            if (ops.alwaysCopyBeforeDelay || isBufferNeededLater (step, inputChannel, sources[s]))
            {
                // The copy is left unclaimed on purpose: it is added to the mix straight away, so
                // the next source may use the same buffer.
                const auto copy = getFreeBuffer (ops.table);
                (sequence.*ops.copy) (held, copy);
                held = copy;
            }

            (sequence.*ops.delay) (held, inputLatency - sourceDelay);
        }

        (sequence.*ops.add) (held, mixIndex);
    }

    return mixIndex;
}

//==============================================================================
int GraphRenderSequenceBuilder::getFreeBuffer (std::vector<Slot>& table)
{
    // The entry found is not claimed here. A caller that needs it beyond the next request must
    // label it first, or the same index is returned again.
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i].nodeId == freeId)
            return (int) i;

    table.push_back ({ freeId, 0 });
    return (int) table.size() - 1;
}

int GraphRenderSequenceBuilder::getBufferContaining (const Slot& output) const
{
    const auto& table = isMidi (output.channel) ? midiBuffers : audioBuffers;

    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == output)
            return (int) i;

    // No buffer holds this output, as when its node comes later in the order because of a feedback
    // loop.
    return -1;
}

// Searches from the given step to the end of the order. Earlier readers do not count, because they
// have already run. The channel to ignore is the input being resolved, which must not count as a
// reader of its own source.
bool GraphRenderSequenceBuilder::isBufferNeededLater (int step, int inputChannelToIgnore, const Slot& output) const
{
    for (; step < (int) orderedNodes.size(); ++step)
    {
        const auto* node = orderedNodes[(size_t) step];

        if (isMidi (output.channel))
        {
            // A node has one MIDI input, so ignoring the MIDI channel skips this step as a whole.
            if (! isMidi (inputChannelToIgnore)
                && graph.isConnected ({ output.nodeId, output.channel, node->nodeId, AudioProcessorGraph::midiChannelIndex }))
                return true;
        }
        else
        {
            for (const auto& input : node->getInputs())
                if (input.otherNode->nodeId == output.nodeId && input.otherChannel == output.channel
                    && input.thisChannel != inputChannelToIgnore)
                    return true;
        }

        // The exception holds only for the first step; the same channel number on a later node is
        // a real reader.
        inputChannelToIgnore = -1;
    }

    return false;
}

void GraphRenderSequenceBuilder::markAnyUnusedBuffersAsFree (std::vector<Slot>& table, int step)
{
    // The search includes the current step, so a buffer the current node has just read stays taken
    // until the pass after the next node. Outputs that nobody reads are freed at once.
    for (auto& slot : table)
        if (slot.nodeId != readOnlyId && slot.nodeId != freeId && ! isBufferNeededLater (step, -1, slot))
            slot = { freeId, 0 };
}

int GraphRenderSequenceBuilder::getNodeDelay (NodeID nodeId) const
{
    const auto found = delays.find (nodeId);
    // A node that has not been handled yet, as in a feedback loop, counts as having no delay.
    return found != delays.end() ? found->second : 0;
}

int GraphRenderSequenceBuilder::getInputLatencyForNode (const Node& node) const
{
    int latency = 0;

    // The slowest source sets the latency, whether it is connected by audio or MIDI. Without
    // inputs the result is 0.
    for (const auto& input : node.getInputs())
        latency = juce::jmax (latency, getNodeDelay (input.otherNode->nodeId));

    return latency;
}

} // namespace TarnwickAudio
