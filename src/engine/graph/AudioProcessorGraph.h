#pragma once

#include "core/ZARTakeFlag.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace TarnwickAudio
{
class GraphRenderSequence;

/** Routes the plug-in's buses through its processing nodes.

    Topology changes never touch the running rendering sequence: they request a
    rebuild, and the new sequence replaces the old one under the callback lock.
    Single precision only.
*/
class AudioProcessorGraph : public juce::AudioProcessor,
                            public juce::AsyncUpdater
{
public:
    /** Channel index that stands for a node's MIDI stream in connections. */
    static constexpr int midiChannelIndex = 4096;

    using NodeID = juce::uint32;

    struct Connection
    {
        NodeID sourceNodeId = 0;
        int sourceChannel = 0;
        NodeID destNodeId = 0;
        int destChannel = 0;

        bool operator== (const Connection& other) const noexcept;
        bool operator!= (const Connection& other) const noexcept { return ! operator== (other); }
        bool operator<(const Connection& other) const noexcept;
    };

    //==============================================================================
    class Node : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<Node>;

        /** One end of a connection as seen from this node. */
        struct Link
        {
            Node* otherNode = nullptr;
            int otherChannel = 0;
            int thisChannel = 0;
        };

        ~Node() override;

        const NodeID nodeId;
        juce::NamedValueSet properties;

        juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }

        bool isPrepared() const noexcept { return prepared.load(); }

        /** The processor's bypass parameter decides when it has one; the node's flag otherwise. */
        bool isBypassed() const noexcept;
        void setBypassed (bool shouldBeBypassed) noexcept { bypassed.store (shouldBeBypassed); }

        const juce::Array<Link>& getInputs() const noexcept { return inputs; }
        const juce::Array<Link>& getOutputs() const noexcept { return outputs; }

        /** Re-entrant: a node's own processing may prepare or release itself while a rendering step holds it. */
        const juce::CriticalSection& getLock() const noexcept { return lock; }

    private:
        friend class AudioProcessorGraph;

        Node (NodeID id, std::unique_ptr<juce::AudioProcessor> processorToOwn);

        std::unique_ptr<juce::AudioProcessor> processor;
        std::atomic<bool> prepared { false };
        std::atomic<bool> bypassed { false };
        juce::Array<Link> inputs, outputs;
        juce::CriticalSection lock;

        JUCE_DECLARE_NON_COPYABLE (Node)
    };

    //==============================================================================
    /** Connects the graph's own audio and MIDI buffers to the nodes. */
    class AudioGraphIOProcessor : public juce::AudioPluginInstance
    {
    public:
        enum IODeviceType
        {
            audioInputNode = 0,
            audioOutputNode = 1,
            midiInputNode = 2,
            midiOutputNode = 3
        };

        explicit AudioGraphIOProcessor (int ioType);
        ~AudioGraphIOProcessor() override;

        int getType() const noexcept { return type; }
        AudioProcessorGraph* getParentGraph() const noexcept { return graph; }

        const juce::String getName() const override;
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void reset() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
        using juce::AudioProcessor::processBlock;

        bool supportsDoublePrecisionProcessing() const override { return false; }
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return type == midiOutputNode; }
        bool producesMidi() const override { return type == midiInputNode; }
        void fillInPluginDescription (juce::PluginDescription&) const override;

        bool hasEditor() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        int getNumPrograms() override { return 0; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

    private:
        friend class AudioProcessorGraph;

        void setParentGraph (AudioProcessorGraph*);

        const int type;
        AudioProcessorGraph* graph = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioGraphIOProcessor)
    };

    //==============================================================================
    AudioProcessorGraph();
    ~AudioProcessorGraph() override;

    /** Adds a node with the id the caller gives; ids must be given as 1, 2, 3 ... in adding order.
        Returns null when the processor is null, is the graph itself, already sits in a node, or the
        id is taken. A processor the graph already owns (or the graph) is never deleted here; any
        other refused processor is.
    */
    Node::Ptr addNode (std::unique_ptr<juce::AudioProcessor> processor, NodeID nodeId);

    void clear();

    const juce::ReferenceCountedArray<Node>& getNodes() const noexcept { return nodes; }
    Node* getNodeForId (NodeID nodeId) const;

    /** Invalid connections are dropped silently. */
    void addConnection (const Connection&);
    void removeConnection (const Connection&);
    std::vector<Connection> getConnections() const;
    bool isConnected (const Connection&) const;
    bool isDirectlyConnected (NodeID source, NodeID destination) const;

    /** Read and cleared by the processor core once per block to refresh its reported latency. */
    bool getAndClearRebuiltFlag() noexcept { return ZARTakeFlag (rebuilt); }

    /** Called on the rebuilding thread after every completed rebuild, outside the callback lock. */
    virtual void renderingSequenceRebuilt() {}

    //==============================================================================
    const juce::String getName() const override { return "Audio Graph"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    void reset() override;
    void setNonRealtime (bool isNonRealtime) noexcept override;

    bool supportsDoublePrecisionProcessing() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    void handleAsyncUpdate() override;

protected:
    /** Nesting suspension of rebuilds; the last resume requests one. */
    void setTopologyUpdatesEnabled (bool enabled);
    void markTopologyChanged() noexcept { topologyChangePending.store (true); }
    bool isTopologyChangePending() const noexcept { return topologyChangePending.load(); }

    /** Rebuilds now on the message thread, posts a rebuild from any other; nothing while unprepared or suspended. */
    void requestRebuild();

    void prepareNode (NodeID nodeId);
    void releaseNode (NodeID nodeId);

    bool isGraphPrepared() const noexcept { return isPrepared.load(); }

private:
    friend class GraphRenderSequenceBuilder;

    struct PrepareSettings
    {
        int precision = 0;
        double sampleRate = 0.0;
        int blockSize = 0;
        bool valid = false;

        bool operator== (const PrepareSettings& other) const noexcept;
    };

    void buildRenderingSequence();
    void prepareNodeForPlay (Node&);
    void releaseNodeResources (Node&);
    void releasePreparedNodes();
    void setParentGraphOf (Node&);

    juce::Array<Connection> connections;
    juce::ReferenceCountedArray<Node> nodes;
    std::unique_ptr<GraphRenderSequence> renderSequence;
    PrepareSettings prepareSettings;
    std::atomic<bool> isPrepared { false };
    std::atomic<int> updateSuspension { 0 };
    std::atomic<bool> topologyChangePending { false };
    std::atomic<bool> rebuilt { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorGraph)
};

} // namespace TarnwickAudio
