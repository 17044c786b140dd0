#pragma once

#include "ui/kit/ZARComponent.h"

// The transparent layer over a parameter control without a knob container of its own. This least form
// stays unbound: it draws nothing, lets every click through to the control beneath and only remembers
// the parameter its owner names.
class ZARModulationContainer : public ZARComponent
{
public:
    explicit ZARModulationContainer (ZARProcessorInterface* processorInterface);

    // -1 unbinds.
    void setParameter (int parameterIndex);

private:
    int boundParameterIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (ZARModulationContainer)
};
