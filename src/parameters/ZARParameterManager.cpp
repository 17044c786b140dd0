/*
 * Registers parameters and finds them again by index or by ID. The index table gets its full size
 * up front with null entries, so a lookup before registration yields null. setParameter feeds both
 * tables, and the lookups only read them.
 */
#include "parameters/ZARParameterManager.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"

ZARParameterManager::ZARParameterManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface),
      parameters ((size_t) ZARVeloxenParameterIDs.size(), nullptr)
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
    // Uses find because operator[] would insert a null entry for an unknown ID.
    const auto found = parametersById.find (parameterId);
    return found == parametersById.end() ? nullptr : found->second;
}

void ZARParameterManager::setParameter (int index, const juce::String& parameterId, ZARParameter* parameter)
{
    if (juce::isPositiveAndBelow (index, (int) parameters.size()))
        parameters[(size_t) index] = parameter;
    // Runs even when the index is out of range, so such a parameter is reachable by ID alone; a
    // repeated ID replaces the earlier pointer.
    parametersById[parameterId] = parameter;
}
