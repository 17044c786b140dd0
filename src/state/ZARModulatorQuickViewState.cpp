/*
 * Posts a request to show a modulator slot's quick view once checks on the parameter, the graph
 * and the shared slot list and anchor have passed; a failed check ends the call silently.
 */
#include "state/ZARModulatorQuickViewState.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "state/ZARModulationManager.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"

#include <algorithm>

void ZARModulatorQuickViewState::requestQuickView (int parameterIndex, int slot)
{
    if (parameterIndex < 0 || slot < 0)
        return;

    auto* parameters = processor->getParameterManager();
    auto* parameter = parameters != nullptr ? parameters->getParameter (parameterIndex) : nullptr;
    if (parameter == nullptr || ! parameter->getInfo().modulatable)
        return;

    const auto& info = parameter->getInfo();
    auto* graph = processor->getAudioGraphManager();
    // Each modulation slot of a parameter has its own input channel: with a channel base of 4,
    // slot 2 is looked up on channel 6.
    if (graph == nullptr
        || ! graph->isConnected (ZARModulationManager::modulationSourceNode, 0, (juce::uint32) info.nodeId, info.modulationChannelBase + slot))
        return;

    if (std::find (quickViewSlots.begin(), quickViewSlots.end(), slot) == quickViewSlots.end())
        return;

    // With no anchor (-1), or with this slot as the anchor already, no message goes out.
    if (quickViewAnchor < 0 || quickViewAnchor == slot)
        return;

    if (info.nodeId == -1 || graph->getProcessorNode (ZARModulationManager::modulationSourceNode) == nullptr)
        return;

    if (auto* bus = processor->getMessageManager())
        bus->postMessage ("SHOW_MODULATOR_QUICK_VIEW", slot);
}
