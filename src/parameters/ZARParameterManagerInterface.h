#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ZARParameter;

// The 17 parameters by index and by ID, the values the audio hears, and the "Parameters" state.
class ZARParameterManagerInterface
{
public:
    virtual ~ZARParameterManagerInterface() = default;

    virtual ZARParameter* getParameter (int index) = 0;
    virtual float getModulatedValue (int index) = 0;
    virtual float getModulatedPlainValue (int index) = 0;
    virtual ZARParameter* getParameterById (const juce::String& parameterId) = 0;
    virtual juce::ValueTree getState() = 0;
    virtual juce::ValueTree getNodeState (int nodeId) = 0;
    virtual void setState (const juce::ValueTree& tree, bool ignoreLocks) = 0;
    virtual void setNodeState (const juce::ValueTree& tree, int nodeId) = 0;
    virtual juce::ValueTree& getNodeStateTree (int nodeId) = 0;
};
