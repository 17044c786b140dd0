#pragma once

#include "core/ZARProcessorAccess.h"
#include "parameters/ZARParameterManagerInterface.h"

#include <map>
#include <vector>

class ZARProcessorNodeBase;

// Holds plain pointers to the parameters, which the framework processor owns. Saved values are plain
// values of the mapping current at save time; a restore reads them in the mapping current at restore time.
class ZARParameterManager : public ZARParameterManagerInterface,
                            public ZARProcessorAccess
{
public:
    explicit ZARParameterManager (ZARProcessorInterface* processorInterface);
    ~ZARParameterManager() override;

    ZARParameter* getParameter (int index) override;
    float getModulatedValue (int index) override;
    float getModulatedPlainValue (int index) override;
    ZARParameter* getParameterById (const juce::String& parameterId) override;
    juce::ValueTree getState() override;
    juce::ValueTree getNodeState (int nodeId) override;
    void setState (const juce::ValueTree& tree, bool ignoreLocks) override;
    void setNodeState (const juce::ValueTree& tree, int nodeId) override;
    juce::ValueTree& getNodeStateTree (int nodeId) override;

    void setParameter (int index, const juce::String& parameterId, ZARParameter* parameter);

    static const juce::Identifier unmappedValueId;
    static const juce::Identifier mappedValueId;

private:
    ZARProcessorNodeBase* findNode (int nodeId);
    bool isLocked (const juce::String& parameterId);
    void restoreValue (ZARParameter& parameter, const juce::ValueTree& child, bool forced);
    static juce::ValueTree makeValueChild (const juce::Identifier& type, const ZARParameter& parameter);

    std::vector<ZARParameter*> parameters;
    std::map<juce::String, ZARParameter*> parametersById;
    // Handed out for a node the graph does not hold; made invalid again before each use.
    juce::ValueTree missingNodeState;
};
