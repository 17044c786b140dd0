/*
 * Owns a set of processors and the links between them, and turns them into a render sequence that
 * processBlock runs. Successful edits to nodes or connections call requestRebuild, which leads to
 * buildRenderingSequence, at once on the message thread and through an async update elsewhere. The
 * build makes the new sequence first and takes the callback lock just to swap it in. isPrepared
 * says whether a sequence was built since the settings last changed or the resources were
 * released; until then requestRebuild does nothing. The I/O processors at the end move audio and
 * MIDI between their own buffers and the graph's current sequence.
 */
#include "engine/graph/AudioProcessorGraph.h"

#include "engine/graph/GraphRenderSequence.h"
#include "engine/graph/GraphRenderSequenceBuilder.h"

#include <algorithm>
#include <tuple>

namespace TarnwickAudio
{
namespace
{
// Also false when no message manager exists, and requestRebuild then takes the async path.
bool isMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

bool isMidiChannel (int channel) noexcept
{
    return channel == AudioProcessorGraph::midiChannelIndex;
}
} // namespace

//==============================================================================
bool AudioProcessorGraph::Connection::operator== (const Connection& other) const noexcept
{
    return sourceNodeId == other.sourceNodeId && sourceChannel == other.sourceChannel
           && destNodeId == other.destNodeId && destChannel == other.destChannel;
}

// Node ids come before channels, so getConnections lists the links between the same two nodes side
// by side: 1 to 2 on channel 1 sorts before 1 to 3 on channel 0.
bool AudioProcessorGraph::Connection::operator<(const Connection& other) const noexcept
{
    return std::tie (sourceNodeId, destNodeId, sourceChannel, destChannel)
           < std::tie (other.sourceNodeId, other.destNodeId, other.sourceChannel, other.destChannel);
}

// valid takes part because releaseResources clears it: the next prepareToPlay then sees a
// difference even at the same rate and block size.
bool AudioProcessorGraph::PrepareSettings::operator== (const PrepareSettings& other) const noexcept
{
    return precision == other.precision && sampleRate == other.sampleRate && blockSize == other.blockSize
           && valid == other.valid;
}

//==============================================================================
AudioProcessorGraph::Node::Node (NodeID id, std::unique_ptr<juce::AudioProcessor> processorToOwn)
    : nodeId (id)
    , processor (std::move (processorToOwn))
{
}

AudioProcessorGraph::Node::~Node() = default;

// A processor's own bypass parameter decides alone, and the node's flag counts only when there is
// none.
bool AudioProcessorGraph::Node::isBypassed() const noexcept
{
    if (auto* bypassParam = processor->getBypassParameter())
        return bypassParam->getValue() != 0.0f;

    return bypassed.load();
}

//==============================================================================
AudioProcessorGraph::AudioProcessorGraph() = default;

AudioProcessorGraph::~AudioProcessorGraph()
{
    cancelPendingUpdate();

    // Moved out under the lock but deleted after it, so that an audio callback does not wait for
    // the deletion.
    std::unique_ptr<GraphRenderSequence> oldSequence;

    {
        const juce::ScopedLock sl (getCallbackLock());
        oldSequence = std::move (renderSequence);
    }

    oldSequence.reset();
    clear();
    // clear may have requested a rebuild. Off the message thread that leaves an update pending,
    // cancelled here; on it a new sequence may already exist, which the next line drops.
    cancelPendingUpdate();
    renderSequence.reset();
}

AudioProcessorGraph::Node::Ptr AudioProcessorGraph::addNode (std::unique_ptr<juce::AudioProcessor> processor, NodeID nodeId)
{
    if (processor == nullptr)
        return {};

    // Never let the unique_ptr delete something the graph already owns, or the graph itself.
    const auto alreadyOwned = processor.get() == this
                              || std::any_of (nodes.begin(), nodes.end(), [&] (const Node* n)
                                              { return n->getProcessor() == processor.get(); });

    if (alreadyOwned)
    {
        // Lets go of the pointer without deleting, since the processor has another owner. One
        // refused below for a duplicate id is still held by the unique_ptr and is deleted on
        // return.
        processor.release();
        return {};
    }

    if (std::any_of (nodes.begin(), nodes.end(), [nodeId] (const Node* n)
                     { return n->nodeId == nodeId; }))
        return {};

    processor->setPlayHead (getPlayHead());

    Node::Ptr node (new Node (nodeId, std::move (processor)));

    {
        // reset and setNonRealtime walk the nodes under this lock, so the array must not change
        // outside it.
        const juce::ScopedLock sl (getCallbackLock());
        nodes.add (node);
    }

    setParentGraphOf (*node);
    requestRebuild();
    return node;
}

void AudioProcessorGraph::clear()
{
    const juce::ScopedLock sl (getCallbackLock());

    if (nodes.isEmpty())
        return;

    connections.clear();

    for (int i = nodes.size(); --i >= 0;)
        nodes.remove (i);

    nodes.clear();
    // On the message thread this may rebuild at once and take the callback lock again, which works
    // because the lock is re-entrant.
    requestRebuild();
}

// Looks up by position: id 3 is expected at index 2, and id 0 finds nothing. A node whose id does
// not match its position cannot be connected or prepared by id.
AudioProcessorGraph::Node* AudioProcessorGraph::getNodeForId (NodeID nodeId) const
{
    if (nodeId == 0 || nodeId > (NodeID) nodes.size())
        return nullptr;

    // Ids given out of order would otherwise find the wrong node.
    auto* node = nodes.getObjectPointerUnchecked ((int) nodeId - 1);
    return node->nodeId == nodeId ? node : nullptr;
}

//==============================================================================
void AudioProcessorGraph::addConnection (const Connection& c)
{
    auto* source = getNodeForId (c.sourceNodeId);
    auto* dest = getNodeForId (c.destNodeId);

    if (source == nullptr || dest == nullptr)
        return;

    if (isMidiChannel (c.sourceChannel) != isMidiChannel (c.destChannel))
        return;

    if (source == dest || c.sourceChannel < 0 || c.destChannel < 0)
        return;

    const auto isMidi = isMidiChannel (c.sourceChannel);
    auto* sourceProcessor = source->getProcessor();
    auto* destProcessor = dest->getProcessor();

    // MIDI has no channel count to compare with, so the processor's own answer decides. Audio
    // channels must lie below the count: a stereo source has 0 and 1, and 2 is refused.
    if (isMidi ? ! sourceProcessor->producesMidi() : c.sourceChannel >= sourceProcessor->getTotalNumOutputChannels())
        return;

    if (isMidi ? ! destProcessor->acceptsMidi() : c.destChannel >= destProcessor->getTotalNumInputChannels())
        return;

    // A duplicate is dropped before anything is stored, so it causes no rebuild and
    // removeConnection has just one entry to remove.
    for (const auto& out : source->outputs)
        if (out.otherNode == dest && out.thisChannel == c.sourceChannel && out.otherChannel == c.destChannel)
            return;

    // A connection is recorded three times: as the source's output link, as the destination's
    // input link with the two channels in mirrored roles, and in connections. removeConnection
    // must undo all three.
    source->outputs.add ({ dest, c.destChannel, c.sourceChannel });
    dest->inputs.add ({ source, c.sourceChannel, c.destChannel });
    connections.add (c);
    requestRebuild();
}

void AudioProcessorGraph::removeConnection (const Connection& c)
{
    auto* source = getNodeForId (c.sourceNodeId);
    auto* dest = getNodeForId (c.destNodeId);

    if (source == nullptr || dest == nullptr)
        return;

    const auto isOutputLink = [&] (const Node::Link& l)
    { return l.otherNode == dest && l.thisChannel == c.sourceChannel && l.otherChannel == c.destChannel; };

    // Removing a connection that does not exist ends here, without a rebuild.
    if (! std::any_of (source->outputs.begin(), source->outputs.end(), isOutputLink))
        return;

    source->outputs.removeIf (isOutputLink);
    dest->inputs.removeIf ([&] (const Node::Link& l)
                           { return l.otherNode == source && l.otherChannel == c.sourceChannel && l.thisChannel == c.destChannel; });
    connections.removeFirstMatchingValue (c);
    requestRebuild();
}

std::vector<AudioProcessorGraph::Connection> AudioProcessorGraph::getConnections() const
{
    std::vector<Connection> result (connections.begin(), connections.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort (result.begin(), result.end());
    result.erase (std::unique (result.begin(), result.end()), result.end());
    return result;
}

bool AudioProcessorGraph::isConnected (const Connection& c) const
{
    return connections.contains (c);
}

bool AudioProcessorGraph::isDirectlyConnected (NodeID sourceId, NodeID destId) const
{
    auto* source = getNodeForId (sourceId);
    auto* dest = getNodeForId (destId);

    if (source == nullptr || dest == nullptr)
        return false;

    // A link on any channel counts, audio or MIDI, but only in the direction from source to
    // destination.
    return std::any_of (source->outputs.begin(), source->outputs.end(),
                        [dest] (const Node::Link& l)
                        { return l.otherNode == dest; });
}

//==============================================================================
void AudioProcessorGraph::setTopologyUpdatesEnabled (bool enabled)
{
    // A counter, so that suspensions nest: from 0, disabling twice gives -2, the first enabling
    // gives -1 and still holds rebuilds back, and the second reaches 0 and rebuilds once for the
    // edits made meanwhile.
    updateSuspension.fetch_add (enabled ? 1 : -1);
    requestRebuild();
}

void AudioProcessorGraph::requestRebuild()
{
    // No edit is lost by returning while unprepared, as prepareToPlay later builds from the nodes
    // and connections it finds.
    if (updateSuspension.load() != 0 || ! isPrepared.load())
        return;

    if (isMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void AudioProcessorGraph::handleAsyncUpdate()
{
    buildRenderingSequence();
}

void AudioProcessorGraph::prepareNode (NodeID nodeId)
{
    if (auto* node = getNodeForId (nodeId))
        prepareNodeForPlay (*node);
}

void AudioProcessorGraph::releaseNode (NodeID nodeId)
{
    if (auto* node = getNodeForId (nodeId))
        releaseNodeResources (*node);
}

void AudioProcessorGraph::setParentGraphOf (Node& node)
{
    const juce::ScopedLock sl (node.lock);

    if (auto* io = dynamic_cast<AudioGraphIOProcessor*> (node.getProcessor()))
        io->setParentGraph (this);
}

// Skips a node already prepared, so a rebuild leaves running processors alone; a new rate reaches
// them only once releaseNodeResources has cleared the flag. setParentGraphOf takes node.lock a
// second time, which the re-entrant lock permits.
void AudioProcessorGraph::prepareNodeForPlay (Node& node)
{
    const juce::ScopedLock sl (node.lock);

    if (node.prepared.load())
        return;

    // Gives an I/O processor its channel layout, which must be in place before prepareToPlay runs.
    setParentGraphOf (node);

    auto& processor = *node.getProcessor();
    processor.setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    processor.setRateAndBufferSizeDetails (getSampleRate(), getBlockSize());
    processor.prepareToPlay (getSampleRate(), getBlockSize());

    // Last, so the audio thread never sees a node marked prepared before its processor is ready.
    node.prepared.store (true);
}

void AudioProcessorGraph::releaseNodeResources (Node& node)
{
    const juce::ScopedLock sl (node.lock);

    if (! node.prepared.load())
        return;

    // Cleared before the resources go, the reverse of the order in prepareNodeForPlay, so the flag
    // never vouches for a processor that has lost them.
    node.prepared.store (false);
    node.getProcessor()->releaseResources();
}

void AudioProcessorGraph::releasePreparedNodes()
{
    for (auto* node : nodes)
        releaseNodeResources (*node);
}

//==============================================================================
void AudioProcessorGraph::buildRenderingSequence()
{
    if (updateSuspension.load() != 0)
        return;

    for (auto* node : nodes)
        if (! node->isBypassed())
            prepareNodeForPlay (*node);

    auto newSequence = std::make_unique<GraphRenderSequence>();
    const GraphRenderSequenceBuilder builder (*this, *newSequence);

    setLatencySamples (builder.getTotalLatency());
    // Sized before the lock below is taken, to keep the locked part down to a pointer swap.
    newSequence->prepareBuffers (getBlockSize());

    // Declared outside the locked block, so the old sequence is deleted when the function returns
    // and not inside that block.
    std::unique_ptr<GraphRenderSequence> oldSequence;

    {
        const juce::ScopedLock sl (getCallbackLock());
        oldSequence = std::exchange (renderSequence, std::move (newSequence));
        isPrepared.store (true);
    }

    // Only after the swap: until then the old sequence could still be using a node that has just
    // been bypassed.
    for (auto* node : nodes)
        if (node->isBypassed())
            releaseNodeResources (*node);

    rebuilt.store (true);
    renderingSequenceRebuilt();
    topologyChangePending.store (false);
}

void AudioProcessorGraph::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    {
        const juce::ScopedLock sl (getCallbackLock());
        setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);

        const PrepareSettings newSettings { (int) getProcessingPrecision(), sampleRate, maximumBlockSize, true };

        // Releasing the nodes clears their prepared flags, so the build below prepares them with
        // the new settings. With unchanged settings they stay prepared and only the sequence is
        // made anew.
        if (! (newSettings == prepareSettings))
        {
            prepareSettings.valid = false;
            isPrepared.store (false);
            releasePreparedNodes();
            prepareSettings = newSettings;
        }
    }

    std::unique_ptr<GraphRenderSequence> oldSequence;

    {
        const juce::ScopedLock sl (getCallbackLock());
        oldSequence = std::move (renderSequence);
    }

    oldSequence.reset();
    buildRenderingSequence();
}

void AudioProcessorGraph::releaseResources()
{
    const juce::ScopedLock sl (getCallbackLock());

    cancelPendingUpdate();
    prepareSettings.valid = false;
    isPrepared.store (false);
    releasePreparedNodes();

    // The sequence object stays and loses only its buffers; with isPrepared false, processBlock
    // does not perform it.
    if (renderSequence != nullptr)
        renderSequence->releaseBuffers();
}

void AudioProcessorGraph::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A real-time audio thread does not build here, since that allocates and prepares processors.
    // It outputs silence until another thread has finished.
    if (! isPrepared.load() && (isMessageThread() || isNonRealtime()))
        buildRenderingSequence();

    if (isNonRealtime())
    {
        // Offline rendering may wait; dropping the block would lose audio in the bounce.
        while (! isPrepared.load())
            juce::Thread::sleep (1);

        // Taken only after the wait: buildRenderingSequence sets isPrepared under this same lock,
        // so holding it while sleeping would keep another thread's build from finishing.
        const juce::ScopedLock sl (getCallbackLock());

        if (renderSequence != nullptr)
            renderSequence->perform (buffer, midi, getPlayHead());

        return;
    }

    const juce::ScopedLock sl (getCallbackLock());

    if (isPrepared.load())
    {
        // Can be null even when prepared: prepareToPlay with unchanged settings takes the sequence
        // out before building the next.
        if (renderSequence != nullptr)
            renderSequence->perform (buffer, midi, getPlayHead());
    }
    else
    {
        // Without a sequence the host gets silence and no MIDI, not its own input back.
        buffer.clear();
        midi.clear();
    }
}

void AudioProcessorGraph::reset()
{
    const juce::ScopedLock sl (getCallbackLock());

    for (auto* node : nodes)
        node->getProcessor()->reset();
}

void AudioProcessorGraph::setNonRealtime (bool isNonRealtime) noexcept
{
    const juce::ScopedLock sl (getCallbackLock());

    // The qualified call sets the graph's own flag; unqualified, the method would call itself.
    juce::AudioProcessor::setNonRealtime (isNonRealtime);

    for (auto* node : nodes)
        node->getProcessor()->setNonRealtime (isNonRealtime);
}

//==============================================================================
AudioProcessorGraph::AudioGraphIOProcessor::AudioGraphIOProcessor (int ioType)
    : type (ioType) {}

AudioProcessorGraph::AudioGraphIOProcessor::~AudioGraphIOProcessor() = default;

const juce::String AudioProcessorGraph::AudioGraphIOProcessor::getName() const
{
    switch (type)
    {
        case audioInputNode:
            return "Audio Input";
        case audioOutputNode:
            return "Audio Output";
        case midiInputNode:
            return "MIDI Input";
        case midiOutputNode:
            return "MIDI Output";
        default:
            return {};
    }
}

void AudioProcessorGraph::AudioGraphIOProcessor::fillInPluginDescription (juce::PluginDescription& d) const
{
    d.name = getName();
    d.category = "I/O devices";
    d.pluginFormatName = "Internal";
    d.manufacturerName = "JUCE";
    d.version = "1.0";
    // Hashed from the name, so changing a string in getName changes the id too.
    d.uniqueId = d.deprecatedUid = d.name.hashCode();

    d.numInputChannels = getTotalNumInputChannels();

    if (type == audioOutputNode && graph != nullptr)
        d.numInputChannels = graph->getTotalNumInputChannels();

    d.numOutputChannels = getTotalNumOutputChannels();

    if (type == audioInputNode && graph != nullptr)
        d.numOutputChannels = graph->getTotalNumOutputChannels();
}

// The audio nodes mirror the graph's channels: with 1 input and 2 outputs, the input node gets 0
// in and 1 out, and the output node 2 in and 0 out. MIDI nodes get no audio channels.
void AudioProcessorGraph::AudioGraphIOProcessor::setParentGraph (AudioProcessorGraph* newGraph)
{
    graph = newGraph;

    if (graph == nullptr)
        return;

    const auto graphIns = graph->getTotalNumInputChannels();
    const auto graphOuts = graph->getTotalNumOutputChannels();

    switch (type)
    {
        case audioInputNode:
            setPlayConfigDetails (0, graphIns, getSampleRate(), getBlockSize());
            break;
        case audioOutputNode:
            setPlayConfigDetails (graphOuts, 0, getSampleRate(), getBlockSize());
            break;
        default:
            setPlayConfigDetails (0, 0, getSampleRate(), getBlockSize());
            break;
    }

    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails {}
                           .withLatencyChanged (true)
                           .withParameterInfoChanged (true)
                           .withProgramChanged (true));
}

// Takes no lock itself: the graph's processBlock holds the callback lock across perform, and a
// rebuild swaps renderSequence under that lock.
void AudioProcessorGraph::AudioGraphIOProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (graph == nullptr || graph->renderSequence == nullptr)
        return;

    auto& sequence = *graph->renderSequence;
    const auto numSamples = buffer.getNumSamples();

    switch (type)
    {
        case audioInputNode:
            if (sequence.audioInput != nullptr)
                for (int i = juce::jmin (buffer.getNumChannels(), sequence.audioInput->getNumChannels()); --i >= 0;)
                    buffer.copyFrom (i, 0, *sequence.audioInput, i, 0, numSamples);
            break;

        case audioOutputNode:
            // Adds instead of copying, so what outputBuffer already holds stays in the mix. Only
            // channels both buffers have are used: stereo into mono adds channel 0 alone.
            for (int i = juce::jmin (buffer.getNumChannels(), sequence.outputBuffer.getNumChannels()); --i >= 0;)
                sequence.outputBuffer.addFrom (i, 0, buffer, i, 0, numSamples);
            break;

        case midiInputNode:
            // Takes the events within this block's samples and, with offset 0, keeps their
            // positions.
            if (sequence.midiInput != nullptr)
                midi.addEvents (*sequence.midiInput, 0, numSamples, 0);
            break;

        case midiOutputNode:
            sequence.midiOutputBuffer.addEvents (midi, 0, numSamples, 0);
            break;

        default:
            break;
    }
}

} // namespace TarnwickAudio
