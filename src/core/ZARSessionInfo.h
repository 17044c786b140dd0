#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ZARProcessorInterface;

// The per-instance "SessionInfo" tree: session defaults and the parameter and property locks.
class ZARSessionInfo
{
public:
    explicit ZARSessionInfo (ZARProcessorInterface* processorInterface);
    ~ZARSessionInfo();

    juce::ValueTree& getTree() { return tree; }

    void applyDefaults();
    void setParameterLocked (const juce::String& paramId, bool locked);
    bool isParameterLocked (const juce::String& paramId) const;

    ZARProcessorInterface* const processor;

private:
    juce::ValueTree tree;
};
