/*
 * Turns edits of a modulator assignment into property writes on the parameter's node state and
 * connections in the audio graph, then informs the parameter and the highlight state. The slot is
 * encoded twice: in the property name and in the destination channel, modulationChannelBase +
 * slot. Property access runs through findParameter() and findNodeState(), so a missing parameter,
 * graph or node makes a write do nothing and a read give zero or false. canConnectModulator() is a
 * separate query that connectModulator() does not make itself.
 */
#include "state/ZARModulationManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"

#include <cmath>

namespace
{
constexpr int modulationCreatedCounter = 2;
constexpr int depthModulationCreatedCounter = 3;
} // namespace

ZARModulationManager::Listener::Listener (ZARProcessorInterface* processorInterface)
    : modulationProcessor (processorInterface)
{
    // A null processor or manager leaves the listener unregistered, and it stays so: nothing here
    // tries again later.
    if (auto* manager = modulationProcessor != nullptr ? modulationProcessor->getModulationManager() : nullptr)
        manager->addListener (this);
}

ZARModulationManager::Listener::~Listener()
{
    // Asks the processor afresh, so the processor must still exist when a listener is destroyed,
    // while its manager may already be null.
    if (auto* manager = modulationProcessor != nullptr ? modulationProcessor->getModulationManager() : nullptr)
        manager->removeListener (this);
}

//==============================================================================
ZARModulationManager::ZARModulationManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , ZARMessageListener (processorInterface)
    , matrixState (std::make_unique<ZARModulationMatrixState> (processorInterface))
    , highlightState (std::make_unique<ZARModulationHighlightState> (processorInterface))
    , quickViewState (std::make_unique<ZARModulatorQuickViewState> (processorInterface))
{
    if (auto* bus = processor->getMessageManager())
    {
        bus->addListener ("PRESET_LOAD_FINISHED", this);
        addListenedMessage ("PRESET_LOAD_FINISHED");
    }

    // A loaded preset brings its own assignments: drop the highlight, keep the last selection.
    messageCallback = [this] (const ZARMessage* message)
    {
        if (message != nullptr && message->id == "PRESET_LOAD_FINISHED")
            highlightState->resetToDefaultHighlight();
    };

    ZARLifecycleJournal::record ("+ZARModulationManager");
}

ZARModulationManager::~ZARModulationManager()
{
    ZARLifecycleJournal::record ("-ZARModulationManager");
}

//==============================================================================
void ZARModulationManager::setModulationAmount (int parameterIndex, int slot, float amount)
{
    writeProperty (parameterIndex, slot, Kind::amount, (double) amount);
}

// A setting that was never written reads as 0, because an empty var converts to zero; the flag
// getters below give false in the same way.
float ZARModulationManager::getModulationAmount (int parameterIndex, int slot)
{
    return (float) (double) readProperty (parameterIndex, slot, Kind::amount);
}

float ZARModulationManager::getDepthModRange (int parameterIndex, int slot)
{
    return (float) (double) readProperty (parameterIndex, slot, Kind::depthRange);
}

bool ZARModulationManager::isBypassed (int parameterIndex, int slot)
{
    return (bool) readProperty (parameterIndex, slot, Kind::bypass);
}

bool ZARModulationManager::isBiPolar (int parameterIndex, int slot)
{
    return (bool) readProperty (parameterIndex, slot, Kind::biPolar);
}

void ZARModulationManager::setBiPolar (int parameterIndex, int slot, bool shouldBeBiPolar)
{
    writeProperty (parameterIndex, slot, Kind::biPolar, shouldBeBiPolar);
}

//==============================================================================
void ZARModulationManager::connectModulator (int parameterIndex, int slot)
{
    auto* parameter = findParameter (parameterIndex);
    // Leaves before anything is counted, connected or written, so a refused parameter keeps its
    // state untouched.
    if (parameter == nullptr || ! parameter->getInfo().modulatable)
        return;

    countCreation (modulationCreatedCounter);
    addSourceConnection (parameter->getInfo(), slot);

    // A quarter of the travel upwards, or whatever room is left above the value.
    const auto value = parameter->getValue();
    // A value of 0.5 gets 0.25, 0.9 gets about 0.1, and 1.0 gets 0, so value plus amount does not
    // pass the top of the range.
    const auto amount = value + 0.25f > 1.0f ? 1.0f - value : 0.25f;
    setModulationAmount (parameterIndex, slot, juce::jlimit (-1.0f, 1.0f, amount));

    // Sent after the connection call and the amount write, so a receiver that reads the amount
    // back gets the new one.
    parameter->sendModulatorConnectionChangedMessage (slot);
    highlightState->setSelectedModulator (slot);
}

void ZARModulationManager::convertToDepthModulation (int parameterIndex, int slot)
{
    auto* parameter = findParameter (parameterIndex);
    if (parameter == nullptr)
        return;

    countCreation (depthModulationCreatedCounter);
    addSourceConnection (parameter->getInfo(), slot);

    // The range must be copied before the amount is zeroed, since it is read from that same
    // amount: 0.4 becomes a range of 0.4 and an amount of 0. In the other order both would end at
    // 0.
    writeProperty (parameterIndex, slot, Kind::depthRange, (double) getModulationAmount (parameterIndex, slot));
    setModulationAmount (parameterIndex, slot, 0.0f);

    highlightState->setSelectedModulator (slot);
    parameter->sendModulatorConnectionChangedMessage (slot);
}

void ZARModulationManager::removeModulation (int parameterIndex, int slot)
{
    auto* parameter = findParameter (parameterIndex);
    if (parameter == nullptr)
        return;

    writeProperty (parameterIndex, slot, Kind::amount, 0.0);
    // connectModulator() writes just the amount, so flags or a skew left behind here would carry
    // over to the next modulator connected in this slot.
    writeProperty (parameterIndex, slot, Kind::bypass, false);
    writeProperty (parameterIndex, slot, Kind::biPolar, false);
    writeProperty (parameterIndex, slot, Kind::remapSkew, 0.0);

    const auto& info = parameter->getInfo();
    auto* graph = processor->getAudioGraphManager();

    // Only the modulation source's own connection counts: with the channel base the table gives, slots 1
    // and 2 land on the node's audio inputs, which are always connected.
    if (info.modulatable && graph != nullptr
        && graph->isConnected (modulationSourceNode, 0, (juce::uint32) info.nodeId, info.modulationChannelBase + slot))
        removeDepthModulation (parameterIndex, -1, slot);

    removeSourceConnection (info, slot);
    parameter->sendModulatorConnectionChangedMessage (slot);
    // Clears the highlight if it was on this slot. Listeners are notified in either case.
    highlightState->sanitizeModulationHighlightState (slot);
}

// Ends a depth modulation by folding its range into the amount. The slot to drop from the
// highlight is passed separately from the slot being edited; -1 stands for no slot, as when
// removeModulation() calls this and clears the highlight itself afterwards.
void ZARModulationManager::removeDepthModulation (int parameterIndex, int sanitizeSlot, int slot)
{
    auto* parameter = findParameter (parameterIndex);
    if (parameter == nullptr)
        return;

    // Both values are read before the range is zeroed on the node, because the new amount is
    // worked out from them.
    const auto amount = getModulationAmount (parameterIndex, slot);
    const auto range = getDepthModRange (parameterIndex, slot);
    writeProperty (parameterIndex, slot, Kind::depthRange, 0.0);

    // The range folds back into the amount when both push the same way; an opposing range is dropped.
    auto newAmount = amount;
    // Zero is handled apart because it has a sign bit too: with amount 0 and range -0.4 the signs
    // would differ and the range would be lost. Otherwise 0.7 and 0.5 add up to 1.2 and are
    // clamped to 1.0, while 0.3 and -0.2 leave 0.3.
    if (amount == 0.0f)
        newAmount = range;
    else if (std::signbit (amount) == std::signbit (range))
        newAmount = juce::jlimit (-1.0f, 1.0f, amount + range);

    setModulationAmount (parameterIndex, slot, newAmount);
    removeSourceConnection (parameter->getInfo(), slot);
    parameter->sendModulatorConnectionChangedMessage (slot);
    highlightState->sanitizeModulationHighlightState (sanitizeSlot);
}

// Changes nothing and answers false at the first obstacle, so it can be asked repeatedly, for
// instance during a drag.
bool ZARModulationManager::canConnectModulator (int parameterIndex, int slot)
{
    auto* parameter = findParameter (parameterIndex);
    auto* graph = processor->getAudioGraphManager();
    if (parameter == nullptr || graph == nullptr)
        return false;

    const auto& info = parameter->getInfo();
    const auto node = (juce::uint32) info.nodeId;

    // This channel of the node already has the modulation source on it, so the slot is taken for
    // this parameter.
    if (info.modulatable && graph->isConnected (modulationSourceNode, 0, node, info.modulationChannelBase + slot))
        return false;

    // A connection would close a loop.
    if (graph->isDirectlyConnected (node, modulationSourceNode))
        return false;

    // Both ends must exist: the parameter needs a node of its own, and the graph must hold a node
    // under modulationSourceNode.
    if (info.nodeId == -1 || graph->getProcessorNode (modulationSourceNode) == nullptr)
        return false;

    // No node carries an input-descriptor index, so the descriptor comparison never applies.
    return true;
}

// Only informs listeners; it neither reads nor writes the bypass property.
void ZARModulationManager::sendConnectionBypassChangedMessage (int parameterIndex, int slot)
{
    listeners.callExcludingOnMessageThread (nullptr, [parameterIndex, slot] (Listener& l)
                                            { l.connectionBypassChanged (parameterIndex, slot); });
}

//==============================================================================
ZARParameter* ZARModulationManager::findParameter (int parameterIndex)
{
    auto* parameters = processor->getParameterManager();
    return parameters != nullptr ? parameters->getParameter (parameterIndex) : nullptr;
}

juce::ValueTree ZARModulationManager::findNodeState (const ZARParameterInfo& info)
{
    // An invalid tree is returned when the graph or the node is missing, so callers must check it
    // before writing.
    if (auto* graph = processor->getAudioGraphManager())
        if (auto* node = graph->getProcessorNode ((juce::uint32) info.nodeId))
            return node->getState();
    return {};
}

void ZARModulationManager::writeProperty (int parameterIndex, int slot, Kind kind, const juce::var& value)
{
    if (auto* parameter = findParameter (parameterIndex))
    {
        const auto& info = parameter->getInfo();
        auto state = findNodeState (info);
        // A ValueTree is a shared handle, so setting the property through this local one reaches
        // the tree it refers to. The null undo manager keeps the edit out of any undo history.
        if (state.isValid())
            state.setProperty (info.getModulationPropertyName (kind, slot), value, nullptr);
    }
}

juce::var ZARModulationManager::readProperty (int parameterIndex, int slot, Kind kind)
{
    if (auto* parameter = findParameter (parameterIndex))
    {
        const auto& info = parameter->getInfo();
        // No validity check is needed for reading: getProperty() on an invalid tree returns the
        // given default, here an empty var.
        return findNodeState (info).getProperty (info.getModulationPropertyName (kind, slot), {});
    }
    return {};
}

void ZARModulationManager::addSourceConnection (const ZARParameterInfo& info, int slot)
{
    // The source channel is 0 for every slot; the destination channel alone tells the slots apart.
    // removeSourceConnection() must use the same four values to find the connection again.
    if (auto* graph = processor->getAudioGraphManager())
        graph->addConnection (modulationSourceNode, 0, (juce::uint32) info.nodeId, info.modulationChannelBase + slot, false);
}

void ZARModulationManager::removeSourceConnection (const ZARParameterInfo& info, int slot)
{
    if (auto* graph = processor->getAudioGraphManager())
        graph->removeConnection (modulationSourceNode, 0, (juce::uint32) info.nodeId, info.modulationChannelBase + slot, false);
}

void ZARModulationManager::countCreation (int counterKind)
{
    if (auto* analytics = processor->getAnalyticsManager())
        analytics->incrementSessionCounter (counterKind);
}
