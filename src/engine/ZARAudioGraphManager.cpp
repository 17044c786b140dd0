/*
 * Wraps the audio graph so that its connections, the channel records in the nodes at both ends and
 * the bypass state stay in step. Connections are changed in the base graph first and then mirrored
 * into the records, which isNodeInputConnected reads instead of searching the graph. The
 * connections can be written to a ValueTree and rebuilt from one; that rebuild also applies the
 * bypass state held by the nodes. Code that changes connections through the base class directly
 * would leave the records out of date.
 */
#include "engine/ZARAudioGraphManager.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogMessage.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARConnectionState.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARProcessorNodeBase.h"
#include "engine/dsp/ZARZeroedFloats.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr auto effectNodeId = ZARAudioGraphManagerInterface::effectNodeId;
// What getSourceNode returns when nothing feeds the input, so callers have to compare with this
// value before using the result as a node id.
constexpr juce::uint32 noNode = std::numeric_limits<juce::uint32>::max();
const juce::String errorText { "ERROR" };

bool isIoNodeId (juce::uint32 nodeId)
{
    using Ids = ZARAudioGraphManagerInterface;
    return nodeId == Ids::audioInNodeId || nodeId == Ids::midiInNodeId || nodeId == Ids::audioOutNodeId || nodeId == Ids::midiOutNodeId;
}

// Ports of the effect node are written by name, those of the four I/O nodes as plain channel
// numbers. A reader therefore has to know the node before it can interpret the channel.
juce::String channelToText (juce::uint32 nodeId, int channel, const std::map<int, juce::String>& portNames)
{
    if (nodeId == effectNodeId)
    {
        const auto found = portNames.find (channel);
        return found != portNames.end() ? found->second : errorText;
    }
    return isIoNodeId (nodeId) ? juce::String (channel) : errorText;
}

} // namespace

ZARAudioGraphManager::ZARAudioGraphManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    ZARLifecycleJournal::record ("+ZARAudioGraphManager");
}

ZARAudioGraphManager::~ZARAudioGraphManager()
{
    ZARLifecycleJournal::record ("-ZARAudioGraphManager");
    // Clearing here, in the destructor body, means the members of this class still exist while the
    // graph is emptied; by the time the base destructor runs they are gone.
    clear();
}

void ZARAudioGraphManager::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    TarnwickAudio::AudioProcessorGraph::prepareToPlay (sampleRate, maximumBlockSize);
    // Raised after the base call has returned, so the flag is not set while the nodes are still
    // being prepared for the first time.
    hasBeenPreparedFlag = true;
}

void ZARAudioGraphManager::stagePrepare (double sampleRate)
{
    for (auto* node : getProcessorNodes())
        node->stagePrepare (sampleRate);
}

void ZARAudioGraphManager::reserveDisplays (double highestSampleRate)
{
    for (auto* node : getProcessorNodes())
        node->reserveDisplays (highestSampleRate);
}

void ZARAudioGraphManager::renderingSequenceRebuilt()
{
    // Always posted, also from the message thread: listeners never run inside a rebuild.
    graphListeners.callExcludingOnMessageThread (
        nullptr, [] (GraphListener& listener)
        { listener.graphRebuilt(); },
        true);
}

//==============================================================================
ZARProcessorNodeBase* ZARAudioGraphManager::getProcessorNode (juce::uint32 nodeId)
{
    // Gives null both for an unknown id and for a node whose processor is of another type, so
    // callers must check the result even for an id that exists.
    if (auto* node = getNodeForId (nodeId))
        return dynamic_cast<ZARProcessorNodeBase*> (node->getProcessor());
    return nullptr;
}

juce::Array<ZARProcessorNodeBase*> ZARAudioGraphManager::getProcessorNodes()
{
    juce::Array<ZARProcessorNodeBase*> result;
    for (auto* node : getNodes())
        if (auto* processorNode = dynamic_cast<ZARProcessorNodeBase*> (node->getProcessor()))
            result.add (processorNode);
    return result;
}

//==============================================================================
void ZARAudioGraphManager::addConnection (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel,
                                          bool alsoNextChannel)
{
    const Connection connection { source, sourceChannel, destination, destinationChannel };
    // Asked before the request, because afterwards a repeated connection looks the same as a new
    // one, and recording it again would add a second entry that one removal would not clear.
    const auto existed = TarnwickAudio::AudioProcessorGraph::isConnected (connection);
    TarnwickAudio::AudioProcessorGraph::addConnection (connection);

    // Only a connection that now exists is recorded: a refused or repeated request would leave a mark
    // that outlives the real connection and reports an unconnected input as connected.
    if (! existed && TarnwickAudio::AudioProcessorGraph::isConnected (connection))
        updateChannelRecords (connection, true);

    // The nested call passes false, so the pair ends after one more channel: 0 to 2 also connects
    // 1 to 3. It runs even if the first connection was refused.
    if (alsoNextChannel)
        addConnection (source, sourceChannel + 1, destination, destinationChannel + 1, false);
}

// Counterpart of addConnection: the records change only if the connection was there before and is
// gone afterwards.
void ZARAudioGraphManager::removeOneConnection (const Connection& connection)
{
    if (! TarnwickAudio::AudioProcessorGraph::isConnected (connection))
        return;

    TarnwickAudio::AudioProcessorGraph::removeConnection (connection);
    if (! TarnwickAudio::AudioProcessorGraph::isConnected (connection))
        updateChannelRecords (connection, false);
}

void ZARAudioGraphManager::updateChannelRecords (const Connection& connection, bool added)
{
    if (connection.destChannel == midiChannelIndex)
        return;

    const auto update = [added] (ZARProcessorNodeBase& node, std::vector<ZARProcessorNodeBase::ChannelConnections>& records,
                                 int channel, std::pair<juce::int32, juce::int32> peer)
    {
        // A channel outside the records is ignored, so the graph can hold a connection that has no
        // record at this end.
        if (! juce::isPositiveAndBelow (channel, (int) records.size()))
            return;

        auto& record = records[(size_t) channel];
        if (added)
        {
            record.connections.push_back (peer);
        }
        else
        {
            const auto found = std::find (record.connections.begin(), record.connections.end(), peer);
            if (found != record.connections.end())
                record.connections.erase (found);
        }
        // Derived from the list instead of being set from added: an input fed by two sources stays
        // connected when one of them is removed, and becomes unconnected with the second.
        record.connected = ! record.connections.empty();
        node.getParameterHandler().clearModulatedMask();
    };

    // Each end stores the opposite one as its peer: the source's output record names the
    // destination, and the destination's input record names the source.
    if (auto* sourceNode = getProcessorNode (connection.sourceNodeId))
        update (*sourceNode, sourceNode->getOutputChannels(), connection.sourceChannel,
                { (juce::int32) connection.destNodeId, connection.destChannel });

    if (auto* destinationNode = getProcessorNode (connection.destNodeId))
        update (*destinationNode, destinationNode->getInputChannels(), connection.destChannel,
                { (juce::int32) connection.sourceNodeId, connection.sourceChannel });
}

void ZARAudioGraphManager::removeConnection (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel,
                                             bool alsoNextChannel)
{
    const Connection wanted { source, sourceChannel, destination, destinationChannel };
    for (const auto& connection : getConnections())
        if (connection == wanted)
            removeOneConnection (connection);

    if (alsoNextChannel)
        removeConnection (source, sourceChannel + 1, destination, destinationChannel + 1, false);
}

bool ZARAudioGraphManager::isConnected (juce::uint32 source, int sourceChannel, juce::uint32 destination, int destinationChannel)
{
    return TarnwickAudio::AudioProcessorGraph::isConnected ({ source, sourceChannel, destination, destinationChannel });
}

bool ZARAudioGraphManager::isDirectlyConnected (juce::uint32 nodeA, juce::uint32 nodeB)
{
    return TarnwickAudio::AudioProcessorGraph::isDirectlyConnected (nodeA, nodeB);
}

// Answers from the node's own records, not from the graph's connection list. An unknown node or a
// channel out of range counts as unconnected.
bool ZARAudioGraphManager::isNodeInputConnected (juce::uint32 nodeId, int channel)
{
    if (auto* node = getProcessorNode (nodeId))
    {
        auto& records = node->getInputChannels();
        if (juce::isPositiveAndBelow (channel, (int) records.size()))
            return records[(size_t) channel].connected.load();
    }
    return false;
}

// Removes all sources feeding this input. Only the destination side is compared, so the node's
// outputs stay connected.
void ZARAudioGraphManager::disconnectChannel (juce::uint32 nodeId, int channel)
{
    for (const auto& connection : getConnections())
        if (connection.destNodeId == nodeId && connection.destChannel == channel)
            removeOneConnection (connection);
}

juce::uint32 ZARAudioGraphManager::getSourceNode (juce::uint32 nodeId, int channel)
{
    // If several sources feed the input, the first one in the graph's connection order is
    // returned.
    for (const auto& connection : getConnections())
        if (connection.destNodeId == nodeId && connection.destChannel == channel)
            return connection.sourceNodeId;
    return noNode;
}

//==============================================================================
void ZARAudioGraphManager::setNodeBypassed (juce::uint32 nodeId, bool shouldBeBypassed)
{
    auto* processingNode = getProcessorNode (nodeId);
    auto* graphNode = getNodeForId (nodeId);
    if (processingNode == nullptr || graphNode == nullptr)
        return;

    // Written before the early return below, so the saved wish is updated even when the graph node
    // already has the requested state. isNodeBypassed reads this property and not the live flags.
    processingNode->getState().setProperty (ZARNodeStateProperties[0], shouldBeBypassed, nullptr);

    if (graphNode->isBypassed() == shouldBeBypassed)
        return;

    // Under the callback lock the bypass state never changes in the middle of a block.
    const juce::ScopedLock lock (getCallbackLock());

    // Before the graph has been prepared only the parameter and flags change. Afterwards the
    // prepared flag prevents a second release or prepare, and a returning node is prepared before
    // its bypass is lifted, so it is ready by the time the lock opens.
    if (hasBeenPrepared())
    {
        if (shouldBeBypassed && processingNode->prepared.load())
            TarnwickAudio::AudioProcessorGraph::releaseNode (nodeId);
        else if (! shouldBeBypassed && ! processingNode->prepared.load())
            prepareNode (nodeId);
    }

    // Parameter listeners called from here run while the callback lock is held, so they must not
    // wait for the audio thread.
    if (auto* bypassParameter = processingNode->getBypassParameter())
        bypassParameter->setValueNotifyingHost (shouldBeBypassed ? 1.0f : 0.0f);

    processingNode->bypassed = shouldBeBypassed;
    processingNode->active = ! shouldBeBypassed;
    graphNode->setBypassed (shouldBeBypassed);
}

bool ZARAudioGraphManager::isNodeBypassed (juce::uint32 nodeId)
{
    if (auto* node = getProcessorNode (nodeId))
        return (bool) node->getState().getProperty (ZARNodeStateProperties[0], false);
    return false;
}

//==============================================================================
juce::ValueTree ZARAudioGraphManager::getGraphState (const juce::String& typeName)
{
    juce::ValueTree state { juce::Identifier (typeName) };
    for (const auto& connection : getConnections())
    {
        // Type names are looked up just for the effect and I/O ids. Any other node is written as
        // the error text, so the connection still gets an entry in the tree.
        const auto sourceKnown = isIoNodeId (connection.sourceNodeId) || connection.sourceNodeId == effectNodeId;
        const auto destinationKnown = isIoNodeId (connection.destNodeId) || connection.destNodeId == effectNodeId;

        juce::ValueTree child (ZARConnectionIds::connection);
        child.setProperty (ZARConnectionIds::sourceNode,
                           sourceKnown ? ZARProcessorNodeBase::getNodeTypeNameForId ((int) connection.sourceNodeId) : errorText, nullptr);
        child.setProperty (ZARConnectionIds::sourceChannel,
                           channelToText (connection.sourceNodeId, connection.sourceChannel, ZARNodePortNames::outputNumberToName), nullptr);
        child.setProperty (ZARConnectionIds::destinationNode,
                           destinationKnown ? ZARProcessorNodeBase::getNodeTypeNameForId ((int) connection.destNodeId) : errorText, nullptr);
        child.setProperty (ZARConnectionIds::destinationChannel,
                           channelToText (connection.destNodeId, connection.destChannel, ZARNodePortNames::inputNumberToName), nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

void ZARAudioGraphManager::setGraphState (const juce::ValueTree& state)
{
    // The old connections are removed and the new ones added as one batch. Updates are enabled
    // again on the last line, so a return added in between would leave them off.
    setTopologyUpdatesEnabled (false);

    // Removed one by one through removeOneConnection so that the channel records are emptied along
    // with the graph.
    for (const auto& connection : getConnections())
        removeOneConnection (connection);

    for (const auto& child : state)
    {
        if (! child.hasType (ZARConnectionIds::connection))
        {
            if (processor != nullptr)
                processor->log().setLevel (3).appendText ("Graph state: skipped an entry of type " + child.getType().toString());
            continue;
        }

        // An entry that cannot be read is logged if there is a processor and then skipped, so one
        // bad connection does not stop the rest from being restored.
        const auto entry = ZARConnectionState::read (child);
        if (! entry.has_value())
        {
            if (processor != nullptr)
                processor->log().setLevel (3).appendText ("Graph state: skipped the connection " + child[ZARConnectionIds::sourceNode].toString() + " "
                                                          + child[ZARConnectionIds::sourceChannel].toString() + " -> "
                                                          + child[ZARConnectionIds::destinationNode].toString() + " "
                                                          + child[ZARConnectionIds::destinationChannel].toString());
            continue;
        }

        // The pair option stays off because getGraphState writes one entry per channel connection;
        // switching it on would add neighbours that were not saved.
        addConnection (entry->sourceNode, entry->sourceChannel, entry->destinationNode, entry->destinationChannel, false);
    }

    // The tree read here holds connections only. Bypass comes from the state of each node, and
    // passing it back through setNodeBypassed carries it to the flags and the graph node, so node
    // states have to be restored before this call.
    for (auto* node : getProcessorNodes())
    {
        const auto nodeId = (juce::uint32) node->getNodeId();
        setNodeBypassed (nodeId, isNodeBypassed (nodeId));
    }

    setTopologyUpdatesEnabled (true);
}

//==============================================================================
void ZARAudioGraphManager::setTopologyUpdatesEnabled (bool enabled)
{
    // The base name is needed here and in the similar forwards below: an unqualified call would
    // find this same method again and recurse without end.
    TarnwickAudio::AudioProcessorGraph::setTopologyUpdatesEnabled (enabled);
}

void ZARAudioGraphManager::prepareNode (juce::uint32 nodeId)
{
    // One node comes back while audio plays, on the audio thread or under its lock: its memory comes in
    // page by page over the next blocks rather than stalling this one.
    const ZARZeroedFloats::PagesOnFirstUse whileAudioPlays;
    TarnwickAudio::AudioProcessorGraph::prepareNode (nodeId);
}

void ZARAudioGraphManager::releaseNode (juce::uint32 nodeId)
{
    TarnwickAudio::AudioProcessorGraph::releaseNode (nodeId);
}

void ZARAudioGraphManager::requestRebuild()
{
    TarnwickAudio::AudioProcessorGraph::requestRebuild();
}

void ZARAudioGraphManager::markTopologyChanged()
{
    TarnwickAudio::AudioProcessorGraph::markTopologyChanged();
}

bool ZARAudioGraphManager::isTopologyChangePending()
{
    return TarnwickAudio::AudioProcessorGraph::isTopologyChangePending();
}

void ZARAudioGraphManager::addGraphListener (GraphListener* listener)
{
    // The listener is held until removeGraphListener is called, and rebuild notices are posted to
    // the message thread, so it must be removed before it is destroyed.
    graphListeners.add (listener);
}

void ZARAudioGraphManager::removeGraphListener (GraphListener* listener)
{
    graphListeners.remove (listener);
}
