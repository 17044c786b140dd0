#pragma once

#include <juce_core/juce_core.h>

class ZARParameter;

// The 17 parameters by index and by ID.
class ZARParameterManagerInterface
{
public:
    virtual ~ZARParameterManagerInterface() = default;

    virtual ZARParameter* getParameter (int index) = 0;
    virtual ZARParameter* getParameterById (const juce::String& parameterId) = 0;
};
