#include "engine/ZARAudioGraphManager.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"
#include "engine/ZARProcessorNodeBase.h"

ZARAudioGraphManager::ZARAudioGraphManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    ZARLifecycleJournal::record ("+ZARAudioGraphManager");
}

ZARAudioGraphManager::~ZARAudioGraphManager()
{
    ZARLifecycleJournal::record ("-ZARAudioGraphManager");
    clear();
}

juce::String ZARAudioGraphManager::getNodeTypeName (int nodeId)
{
    for (const auto& [name, id] : ZARNodeTypeIds)
        if (id == nodeId)
            return name;
    return "ERROR";
}

ZARProcessorNodeBase* ZARAudioGraphManager::getProcessorNode (int nodeId)
{
    if (auto* node = getNodeForId (NodeID ((juce::uint32) nodeId)))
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

void ZARAudioGraphManager::rebuildIfPending()
{
    if (topologyHolds == 0 && rebuildPending)
    {
        rebuildPending = false;
        latencyCheckPending = true;
        topologyChanged = false;
    }
}

bool ZARAudioGraphManager::addConnection (int sourceNode, int sourceChannel, int destinationNode, int destinationChannel, bool alsoNextChannel)
{
    const auto connect = [&] (int sourceCh, int destCh)
    {
        const Connection connection { (NodeID) sourceNode, sourceCh, (NodeID) destinationNode, destCh };
        TarnwickAudio::AudioProcessorGraph::addConnection (connection);
        return isConnected (connection);
    };

    bool ok = connect (sourceChannel, destinationChannel);
    if (alsoNextChannel)
        ok = connect (sourceChannel + 1, destinationChannel + 1) && ok;

    rebuildPending = rebuildPending || topologyHolds > 0;
    if (topologyHolds == 0)
        latencyCheckPending = true;
    return ok;
}

void ZARAudioGraphManager::setTopologyUpdatesEnabled (bool enabled)
{
    if (! enabled)
    {
        ++topologyHolds;
        return;
    }

    topologyHolds = juce::jmax (0, topologyHolds - 1);
    rebuildIfPending();
}

juce::ValueTree ZARAudioGraphManager::getGraphState()
{
    juce::ValueTree state (ZARStateSectionNames[5]);
    for (const auto& connection : getConnections())
    {
        const auto sourceId = (int) connection.sourceNodeId;
        const auto destinationId = (int) connection.destNodeId;
        const auto sourceChannel = connection.sourceChannel;
        const auto destinationChannel = connection.destChannel;

        juce::ValueTree child (ZARConnectionIds::connection);
        child.setProperty (ZARConnectionIds::sourceNode, getNodeTypeName (sourceId), nullptr);
        child.setProperty (ZARConnectionIds::destinationNode, getNodeTypeName (destinationId), nullptr);
        child.setProperty (ZARConnectionIds::sourceChannel,
                           sourceId == 3 && ZARNodePortNames::outputNumberToName.count (sourceChannel) > 0
                               ? ZARNodePortNames::outputNumberToName.at (sourceChannel)
                               : juce::String (sourceChannel),
                           nullptr);
        child.setProperty (ZARConnectionIds::destinationChannel,
                           destinationId == 3 && ZARNodePortNames::inputNumberToName.count (destinationChannel) > 0
                               ? ZARNodePortNames::inputNumberToName.at (destinationChannel)
                               : juce::String (destinationChannel),
                           nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

void ZARAudioGraphManager::setGraphState (const juce::ValueTree& state)
{
    const auto channelFor = [] (int nodeId, const juce::String& text, const std::map<juce::String, int>& names)
    {
        if (nodeId == 3)
        {
            const auto found = names.find (text);
            return found == names.end() ? -1 : found->second;
        }
        return text.containsOnly ("0123456789") && text.isNotEmpty() ? text.getIntValue() : -1;
    };

    for (const auto& connection : getConnections())
        removeConnection (connection);

    for (const auto& child : state)
    {
        if (! child.hasType (ZARConnectionIds::connection))
            continue;

        const auto sourceId = getNodeTypeId (child[ZARConnectionIds::sourceNode].toString());
        const auto destinationId = getNodeTypeId (child[ZARConnectionIds::destinationNode].toString());
        const auto sourceChannel = channelFor (sourceId, child[ZARConnectionIds::sourceChannel].toString(), ZARNodePortNames::outputNameToNumber);
        const auto destinationChannel = channelFor (destinationId, child[ZARConnectionIds::destinationChannel].toString(), ZARNodePortNames::inputNameToNumber);
        if (sourceId < 0 || destinationId < 0 || sourceChannel < 0 || destinationChannel < 0)
            continue;

        TarnwickAudio::AudioProcessorGraph::addConnection ({ (NodeID) sourceId, sourceChannel, (NodeID) destinationId, destinationChannel });
    }

    rebuildPending = true;
    rebuildIfPending();
}

void ZARAudioGraphManager::setNodeBypassed (int nodeId, bool bypassed)
{
    if (auto* node = getProcessorNode (nodeId))
        node->getState().setProperty (ZARNodeStateProperties[0], bypassed, nullptr);
}

bool ZARAudioGraphManager::isNodeBypassed (int nodeId)
{
    if (auto* node = getProcessorNode (nodeId))
        return (bool) node->getState().getProperty (ZARNodeStateProperties[0], false);
    return false;
}
