#include "engine/ZARNodeHandler_Parameters.h"

#include "parameters/ZARParameter.h"

ZARNodeHandler_Parameters::ZARNodeHandler_Parameters (juce::ValueTree& nodeState, int numSlots)
    : state (nodeState), slots ((size_t) numSlots, nullptr)
{
}

void ZARNodeHandler_Parameters::setParameter (int slot, ZARParameter* parameter)
{
    if (! juce::isPositiveAndBelow (slot, (int) slots.size()))
        return;

    slots[(size_t) slot] = parameter;
    if (parameter != nullptr && parameter->getNumMappings() > 1 && parameter->getInfo().currentMappingProperty.isValid())
        state.setProperty (parameter->getInfo().currentMappingProperty, parameter->getCurrentMappingIndex(), nullptr);
}

ZARParameter* ZARNodeHandler_Parameters::getParameter (int slot) const
{
    return juce::isPositiveAndBelow (slot, (int) slots.size()) ? slots[(size_t) slot] : nullptr;
}
