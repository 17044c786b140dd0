/*
 * Plans how an audio graph is rendered, step by step. Building starts from the constructor, the
 * one public member that is given a sequence to fill, and the private steps share the ordered node
 * list, the two buffer tables and the delays per node. Graph and sequence are held by reference,
 * so both must outlive the builder. Audio and MIDI keep separate tables but share one mixing
 * routine, which reaches either table through a TableOps.
 */
#pragma once

#include "engine/graph/GraphRenderSequence.h"

#include <map>
#include <vector>

namespace TarnwickAudio
{
/** Fills a rendering sequence from the graph's nodes and connections.

    Orders the nodes so each runs after the nodes feeding it, reuses buffers as soon as no
    later node reads them, and delays early inputs so every node sees its inputs aligned.
*/
class GraphRenderSequenceBuilder
{
public:
    GraphRenderSequenceBuilder (const AudioProcessorGraph& graph, GraphRenderSequence& sequence);

    int getTotalLatency() const noexcept { return totalLatency; }

    // Static, so an order can be had without building a sequence. The pointers are plain and own
    // nothing: they are good only while the graph keeps its nodes.
    static std::vector<AudioProcessorGraph::Node*> createOrderedNodeList (const AudioProcessorGraph& graph);

private:
    using Node = AudioProcessorGraph::Node;
    using NodeID = AudioProcessorGraph::NodeID;

    // Names one output as a node and channel pair. MIDI uses a special channel index, so the same
    // type describes audio and MIDI outputs.
    struct Slot
    {
        NodeID nodeId;
        int channel;

        bool operator== (const Slot& other) const noexcept { return nodeId == other.nodeId && channel == other.channel; }
    };

    // These ids sit at the top of the signed 32-bit range, 0x7fffffff being the largest, and real
    // nodes must not use them, or a slot would be ambiguous.
    static constexpr NodeID anonymousId = 0x7ffffffd;
    static constexpr NodeID readOnlyId = 0x7ffffffe;
    static constexpr NodeID freeId = 0x7fffffff;
    static constexpr int readOnlyBuffer = 0;

    static bool isMidi (int channel) noexcept { return channel == AudioProcessorGraph::midiChannelIndex; }

    void createRenderingOpsForNode (Node& node, int step);
    int findBufferForInputAudioChannel (Node& node, int inputChannel, int step, int numOuts, int inputLatency,
                                        std::map<Slot, int>& inputOnlyCopies, bool& assign);
    int findBufferForInputMidiChannel (Node& node, int step, int inputLatency);

    // Lets mixSources() serve both kinds of buffer: the table is held by reference and the
    // operations are member pointers, to be called on the sequence. Because of the reference, a
    // TableOps must not outlive the builder whose table it names.
    struct TableOps
    {
        std::vector<Slot>& table;
        void (GraphRenderSequence::*clear) (int);
        void (GraphRenderSequence::*copy) (int, int);
        void (GraphRenderSequence::*add) (int, int);
        void (GraphRenderSequence::*delay) (int, int);
        bool alwaysCopyBeforeDelay;
    };

    TableOps audioOps();
    TableOps midiOps();
    int mixSources (const TableOps& ops, const std::vector<Slot>& sources, int step, int inputChannel, int inputLatency);

    static int getFreeBuffer (std::vector<Slot>& table);
    int getBufferContaining (const Slot& output) const;
    bool isBufferNeededLater (int step, int inputChannelToIgnore, const Slot& output) const;
    void markAnyUnusedBuffersAsFree (std::vector<Slot>& table, int step);
    int getNodeDelay (NodeID nodeId) const;
    int getInputLatencyForNode (const Node& node) const;

    const AudioProcessorGraph& graph;
    GraphRenderSequence& sequence;
    std::vector<Node*> orderedNodes;
    std::vector<Slot> audioBuffers, midiBuffers;
    std::map<NodeID, int> delays;
    int totalLatency = 0;

    // Gives std::map the key order it needs for Slot: node first, then channel, so {3, 1} comes
    // before {3, 2}, and both before {4, 0}. It compares the same two fields as operator==, so
    // both agree on which slots are equal.
    friend bool operator<(const Slot& a, const Slot& b) noexcept
    {
        return a.nodeId != b.nodeId ? a.nodeId < b.nodeId : a.channel < b.channel;
    }

    JUCE_DECLARE_NON_COPYABLE (GraphRenderSequenceBuilder)
};

} // namespace TarnwickAudio
