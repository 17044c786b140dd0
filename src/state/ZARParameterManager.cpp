/*
 * Looks parameters up by index or id, computes their modulated values, and saves and restores them
 * as value trees. Two layouts share one child format: the whole state names its children by
 * parameter ID, a node's state by property name. Both restore paths end in restoreValue, which
 * decides what value is set and whether listeners hear of it. Parameters must be registered
 * through setParameter before a lookup or a restore by ID can find them, while saving walks the
 * processor's or the node's own parameters instead.
 */
#include "state/ZARParameterManager.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterRamp.h"
#include "parameters/ZARVeloxenParameterTable.h"

#include <cmath>
#include <limits>

const juce::Identifier ZARParameterManager::unmappedValueId { "unmapped_value" };
const juce::Identifier ZARParameterManager::mappedValueId { "mapped_value" };

// The index table gets its full size here and starts with null entries, so getParameter returns
// null for an index not registered yet, just as for one out of range.
ZARParameterManager::ZARParameterManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , parameters ((size_t) ZARVeloxenParameterIDs.size(), nullptr)
{
    ZARLifecycleJournal::record ("+ZARParameterManager");
}

ZARParameterManager::~ZARParameterManager()
{
    ZARLifecycleJournal::record ("-ZARParameterManager");
}

ZARParameter* ZARParameterManager::getParameter (int index)
{
    return juce::isPositiveAndBelow (index, (int) parameters.size()) ? parameters[(size_t) index] : nullptr;
}

ZARParameter* ZARParameterManager::getParameterById (const juce::String& parameterId)
{
    const auto found = parametersById.find (parameterId);
    return found == parametersById.end() ? nullptr : found->second;
}

// The ID map takes the pointer even when the index lies outside the table; such a parameter can be
// found by ID but not by index. Registering the same index or ID again replaces the earlier
// pointer.
void ZARParameterManager::setParameter (int index, const juce::String& parameterId, ZARParameter* parameter)
{
    if (juce::isPositiveAndBelow (index, (int) parameters.size()))
        parameters[(size_t) index] = parameter;
    parametersById[parameterId] = parameter;
}

//==============================================================================
float ZARParameterManager::getModulatedValue (int index)
{
    auto* parameter = getParameter (index);
    if (parameter == nullptr)
        return 0.0f;

    auto offset = 0.0f;
    if (auto* node = findNode (parameter->getInfo().nodeId))
        offset = node->getParameterHandler().getModulationOffset (parameter->getNodeParameterIndex());

    // The offset is added in normalised units and the sum is clamped: 0.8 plus 0.5 gives 1.0, and
    // 0.2 minus 0.5 gives 0.0. Without a node the offset stays 0, so the base value comes back.
    return juce::jlimit (0.0f, 1.0f, parameter->getValue() + offset);
}

float ZARParameterManager::getModulatedPlainValue (int index)
{
    auto* parameter = getParameter (index);
    if (parameter == nullptr)
        return 0.0f;

    // The clamp in getModulatedValue keeps the input to this conversion within 0 to 1. In a linear
    // range of 0 to 10 with a step of 1, 0.46 converts to 4.6 and snaps to 5.
    const auto& range = parameter->getCurrentMapping().range;
    return (float) range.snapToLegalValue (range.convertFrom0to1 ((double) getModulatedValue (index)));
}

//==============================================================================
juce::ValueTree ZARParameterManager::makeValueChild (const juce::Identifier& type, const ZARParameter& parameter)
{
    juce::ValueTree child (type);
    child.setProperty (unmappedValueId, (double) parameter.getValue(), nullptr);
    child.setProperty (mappedValueId, (double) parameter.getPlainValue(), nullptr);
    return child;
}

juce::ValueTree ZARParameterManager::getState()
{
    juce::ValueTree state (ZARStateSectionNames[3]);

    // The host's list may hold other parameter types; the cast leaves those out of the state.
    if (auto* audioProcessor = processor->getAudioProcessor())
        for (auto* hostParameter : audioProcessor->getParameters())
            if (auto* parameter = dynamic_cast<ZARParameter*> (hostParameter))
                state.appendChild (makeValueChild (parameter->getParameterID(), *parameter), nullptr);

    return state;
}

juce::ValueTree ZARParameterManager::getNodeState (int nodeId)
{
    juce::ValueTree state (ZARStateSectionNames[3]);

    if (auto* node = findNode (nodeId))
    {
        auto& handler = node->getParameterHandler();
        // Empty slots are skipped. Naming children by property instead of parameter ID lets
        // setNodeState apply this tree to another node whose parameters use the same property
        // names.
        for (int slot = 0; slot < handler.getNumSlots(); ++slot)
            if (auto* parameter = handler.getParameter (slot))
                state.appendChild (makeValueChild (parameter->getInfo().propertyName, *parameter), nullptr);
    }

    return state;
}

void ZARParameterManager::restoreValue (ZARParameter& parameter, const juce::ValueTree& child, bool forced)
{
    // Stored values are plain, read in the mapping that is current now, and clamped rather than refused. The
    // plain value comes back exactly as saved, so saving again writes the same state.
    auto savedNormalised = child.hasProperty (unmappedValueId) ? (double) child.getProperty (unmappedValueId)
                                                               : std::numeric_limits<double>::quiet_NaN();
    auto savedPlain = (double) child.getProperty (mappedValueId, 0.0);

    // NaN has no place in any range to clamp it to (the framework reads any text that starts with "nan" as
    // NaN): the parameter takes its default. Infinities are clamped like any value out of range.
    if (std::isnan (savedPlain))
    {
        if (processor != nullptr)
            processor->log().setLevel (3).appendText ("Parameter value refused, not a number: " + parameter.getParameterID()
                                                      + " mapped_value=" + ZARLogger::cutValue (child.getProperty (mappedValueId).toString()));
        savedPlain = parameter.getCurrentMapping().defaultValue;
        // The stored normalised value belonged to the refused plain one, so it is dropped as well;
        // NaN is also what stands for a child that has no normalised value.
        savedNormalised = std::numeric_limits<double>::quiet_NaN();
    }

    const auto restored = parameter.valueForRestore (savedPlain, savedNormalised);

    // An equal value must never reach the host as a change.
    const auto changed = ! forced && ! ZARParameterRamp::approximatelyEqual (parameter.getValue(), restored.normalised);
    // The comparison above must come first, since this call replaces the value it compares with. A
    // forced restore sets the value too but tells no listener, even when it differs.
    parameter.setRestoredValue (restored);
    if (changed)
        parameter.sendValueChangedMessageToListeners (restored.normalised);
}

// The ignoreLocks flag also makes the restore a forced, silent one. Children with an unknown ID
// are skipped, and a parameter without a child in the tree keeps its present value.
void ZARParameterManager::setState (const juce::ValueTree& tree, bool ignoreLocks)
{
    for (const auto& child : tree)
    {
        const auto parameterId = child.getType().toString();
        if (! ignoreLocks && isLocked (parameterId))
            continue;

        if (auto* parameter = getParameterById (parameterId))
            restoreValue (*parameter, child, ignoreLocks);
    }
}

void ZARParameterManager::setNodeState (const juce::ValueTree& tree, int nodeId)
{
    auto* node = findNode (nodeId);
    if (node == nullptr)
        return;

    auto& handler = node->getParameterHandler();
    for (const auto& child : tree)
    {
        const auto propertyName = child.getType().toString();
        // The search does not stop at the first match: each slot with this property name takes the
        // value, and the lock is tested for each parameter separately.
        for (int slot = 0; slot < handler.getNumSlots(); ++slot)
        {
            auto* parameter = handler.getParameter (slot);
            if (parameter == nullptr || parameter->getInfo().propertyName != propertyName)
                continue;

            if (! isLocked (parameter->getParameterID()))
                restoreValue (*parameter, child, false);
        }
    }
}

// Callers must test the result with isValid. For a missing node they get a reference to one shared
// member, which the next such call resets.
juce::ValueTree& ZARParameterManager::getNodeStateTree (int nodeId)
{
    if (auto* node = findNode (nodeId))
        return node->getState();

    missingNodeState = {};
    return missingNodeState;
}

//==============================================================================
ZARProcessorNodeBase* ZARParameterManager::findNode (int nodeId)
{
    auto* graph = processor->getAudioGraphManager();
    return graph != nullptr ? graph->getProcessorNode ((juce::uint32) nodeId) : nullptr;
}

bool ZARParameterManager::isLocked (const juce::String& parameterId)
{
    // Without session info nothing counts as locked.
    auto* session = processor->getSessionInfo();
    return session != nullptr && session->isParameterLocked (parameterId);
}
