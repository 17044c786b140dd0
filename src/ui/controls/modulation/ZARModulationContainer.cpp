#include "ui/controls/modulation/ZARModulationContainer.h"

ZARModulationContainer::ZARModulationContainer (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    // Clicks go to its children only; without children they reach the control beneath.
    setInterceptsMouseClicks (false, true);
}

void ZARModulationContainer::setParameter (int parameterIndex)
{
    boundParameterIndex = parameterIndex;
}
